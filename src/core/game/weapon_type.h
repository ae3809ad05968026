// The weapon types of the game, with the key that names a custom weapon of the type and its icon.
#pragma once

#include <array>
#include <string_view>

#include "core/util/enum_table.h"

enum class WeaponType { sword, catalyst, claymore, bow, pole, diy };

struct WeaponTypeInfo {
    WeaponType value;
    std::string_view name;
    std::string_view key;   // also a weapon selection: a custom weapon of this type
    std::string_view icon;  // asset path, "" for diy
};

inline constexpr std::array<WeaponTypeInfo, 6> kWeaponTypeInfos{{
    {WeaponType::sword, "sword", "sword", "images/weapon/Icon_Sword.png"},
    {WeaponType::catalyst, "catalyst", "catalyst", "images/weapon/Icon_Catalyst.png"},
    {WeaponType::claymore, "claymore", "claymore", "images/weapon/Icon_Claymore.png"},
    {WeaponType::bow, "bow", "bow", "images/weapon/Icon_Bow.png"},
    {WeaponType::pole, "pole", "pole", "images/weapon/Icon_Polearm.png"},
    {WeaponType::diy, "diy", "diy", ""},
}};

template <>
struct EnumTable<WeaponType> {
    static constexpr std::string_view typeName = "WeaponType";
    static constexpr const auto& rows = kWeaponTypeInfos;
};
static_assert(enum_table::inDeclarationOrder(kWeaponTypeInfos));

// Every weapon type in declaration order.
constexpr const auto& allWeaponTypes() {
    return enumValues<WeaponType>;
}

// The weapon type named exactly `text`; diy when none is.
WeaponType weaponTypeFromName(std::string_view text);

// The weapon type whose key equals `text`; diy when none does, so anything but diy tells the
// weapon catalog that `text` asks for a custom weapon rather than naming a weapon id.
WeaponType weaponTypeFromKey(std::string_view text);
