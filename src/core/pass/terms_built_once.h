// The term tables are built on first use and kept: their conditions and formulas are closures,
// so they cannot be constant data.
#pragma once

#include <vector>

#include "core/pass/pass_terms.h"
#include "core/pass/stat_terms.h"

namespace stat_terms {

// The table `make` builds, built once for the whole run, with its terms laid out for the pass.
template <std::vector<StatTerm> (*make)()>
Table builtOnce() {
    static const std::vector<StatTerm> terms = make();
    static const PassTerms pass(terms);
    return Table(terms, pass);
}

}  // namespace stat_terms
