#include <array>
#include <string_view>

#include "core/pass/buildcalc.h"
#include "core/state/variables.h"

namespace buildcalc {

namespace {

// The passive of one weapon: the flags that are on exactly while it is equipped, and what else
// a weapon choice resets for it.
struct WeaponPassive {
    std::string_view id;
    std::array<bool Variables::*, 3> flags;  // unused entries are null
    void (*reset)(bool selected, Variables& vars) = nullptr;
};

constexpr std::array<WeaponPassive, 23> kPassives{{
    {"15502", {&Variables::amos1On, &Variables::amos2On}},
    {"15501", {&Variables::skywardharpOn}},
    {"15406", {&Variables::prototypecrescentOn}},
    {"15509", {&Variables::thunderingpulse1On, &Variables::thunderingpulse2On}},
    {"15405", {&Variables::rustOn}},
    {"11509", {&Variables::mistsplitterreforged1On, &Variables::mistsplitterreforged2On}},
    {"11505", {&Variables::jadecutterOn}},
    {"11512", {&Variables::foliarOn}},
    {"15511", {&Variables::hunterOn}},
    // Equipping it starts at full stacks; the count is kept while another weapon is worn.
    {"11511",
     {&Variables::khajOn},
     [](bool selected, Variables& vars) {
         if (selected) vars.khajstack = 3;
     }},
    {"11502", {&Variables::skywardblade1On, &Variables::skywardblade2On}},
    {"11414", {&Variables::amenomakageuchiOn}},
    {"11408", {&Variables::blackclifflongswordOn}},
    {"11409", {&Variables::theblackswordOn}},
    {"13509", {&Variables::engulfinglightning1On, &Variables::engulfinglightning2On}},
    {"13502", {&Variables::skywardspine1On, &Variables::skywardspine2On}},
    // The maximum-stack bonus is the user's choice, never a starting state.
    {"13505",
     {&Variables::primordialjadewingedspearOn},
     [](bool, Variables& vars) { vars.primordialjadewingedspearmaxOn = false; }},
    // Its two passive variants exclude each other; the first one is the starting state.
    {"13405",
     {&Variables::deathmatch1On},
     [](bool, Variables& vars) { vars.deathmatch2On = false; }},
    {"13401", {&Variables::dragonsbaneOn}},
    {"14301", {&Variables::magicguideOn}},
    {"12503", {&Variables::brokenpinesOn}},
    {"12511", {&Variables::reedsea1On, &Variables::reedsea2On, &Variables::reedsea3On}},
    // No flag: its passive is a stack count, 1 while equipped and none otherwise.
    {"15512",
     {},
     [](bool selected, Variables& vars) { vars.thefirstgreatmagicstack = selected ? 1 : 0; }},
}};

}  // namespace

void weaponstatcontrol(std::string_view weaponId, Variables& vars) {
    for (const WeaponPassive& passive : kPassives) {
        const bool selected = passive.id == weaponId;
        for (bool Variables::*flag : passive.flags) {
            if (flag != nullptr) vars.*flag = selected;
        }
        if (passive.reset != nullptr) passive.reset(selected, vars);
    }
}

}  // namespace buildcalc
