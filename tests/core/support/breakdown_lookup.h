// Finding what an evaluated breakdown panel shows: a section by its key, a legend item or bar by
// its row's id, and the header as the text it reads with keys left untranslated.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/components/breakdown/breakdown_model.h"

namespace breakdown_lookup {

using breakdown::BarItem;
using breakdown::EvaluatedPanel;
using breakdown::EvaluatedSection;
using breakdown::LegendItem;

// A copy, so that a section of a panel evaluated in the same expression outlives it.
inline EvaluatedSection section(const EvaluatedPanel& panel, const std::string& key) {
    for (const EvaluatedSection& s : panel.sections) {
        if (s.key == key) return s;
    }
    throw std::out_of_range(key);
}

inline const LegendItem* item(const EvaluatedSection& s, const std::string& rowId) {
    for (const LegendItem& i : s.legend) {
        if (i.key == s.key + "/" + rowId) return &i;
    }
    return nullptr;
}

inline const BarItem* bar(const EvaluatedSection& s, const std::string& rowId) {
    for (const BarItem& b : s.bars) {
        if (b.key == s.key + "/bar/" + rowId) return &b;
    }
    return nullptr;
}

// The row ids of the bars in their order.
inline std::vector<std::string> barIds(const EvaluatedSection& s) {
    std::vector<std::string> ids;
    for (const BarItem& b : s.bars) ids.push_back(b.key.substr(s.key.size() + 5));
    return ids;
}

// "(none)" while the header is hidden.
inline std::string header(const EvaluatedSection& s) {
    return s.headerShown ? row_values::labelString(s.header) : std::string("(none)");
}

}  // namespace breakdown_lookup
