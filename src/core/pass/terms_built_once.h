// The term tables are built on first use and kept: their conditions and formulas are closures,
// so they cannot be constant data.
#pragma once

#include <vector>

#include "core/pass/stat_terms.h"

namespace stat_terms {

// The table `make` builds, built once for the whole run.
template <std::vector<StatTerm> (*make)()>
Table builtOnce() {
    static const std::vector<StatTerm> terms = make();
    return terms;
}

}  // namespace stat_terms
