// What a pager of a paged list shows and allows: the page, the page count, and whether each of
// its two buttons may be pressed.
#pragma once

#include <string>

namespace community {

struct PagerModel {
    int page = 1;       // the page shown, counted from 1
    int pageCount = 1;  // as last read; a count below 1 counts as 1

    // The count a pager works with: never below 1.
    int effectiveCount() const { return pageCount < 1 ? 1 : pageCount; }
    // "page/count", both in decimal.
    std::string text() const;
    // Previous is allowed unless the page is the first.
    bool previousEnabled() const { return page > 1; }
    // Next is allowed while a page lies beyond the shown one.
    bool nextEnabled() const { return page < effectiveCount(); }
};

}  // namespace community
