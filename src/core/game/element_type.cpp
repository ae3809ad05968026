/*
 * Element name lookup in which an unknown name becomes diy, not an error.
 */
#include "core/game/element_type.h"

ElementType elementTypeFromName(std::string_view text) {
    return enumFromName<ElementType>(text).value_or(ElementType::diy);
}
