/*
 * Formats the pager's text: page 1 with count 0 reads "1/1".
 */
#include "core/components/community/pager_model.h"

namespace community {

std::string PagerModel::text() const {
    return std::to_string(page) + "/" + std::to_string(effectiveCount());
}

}  // namespace community
