/*
 * Weapon type lookup by name or by key, with diy for a miss.
 */
#include "core/game/weapon_type.h"

WeaponType weaponTypeFromName(std::string_view text) {
    return enumFromName<WeaponType>(text).value_or(WeaponType::diy);
}

WeaponType weaponTypeFromKey(std::string_view text) {
    // The key "diy" itself and an unknown text give the same result.
    return findEnum<WeaponType>([text](const WeaponTypeInfo& row) { return row.key == text; })
        .value_or(WeaponType::diy);
}
