// The weapon blocks from "catch" to "thefirstgreatmagic", which end the "Weapon" tile.
#include <algorithm>
#include <utility>

#include "core/components/buff_panel/weapon_option_tables.h"
#include "core/state/variables.h"

namespace buff_panel::weapon_tables {

namespace {

using V = Variables;
using S = const GlobalState&;

// The ATK bonus of the "Golden Majesty" weapons per stack.
LabelPiece goldenMajestyPerStack() {
    // This is the bonus of a single stack, R + 3, so 4 at R = 1. unforged and vortex print it as
    // it stands and do not multiply it by their counts, so picking another count leaves the number
    // in the label unchanged.
    return refined(1, 3);
}

// One text serves unforged and vortex, and each pairs it with a shield flag of its own. As a
// namespace-scope object it may not be built yet while the globals of other files are being
// initialised, so laterWeaponBlocks must not be called that early.
const Label kShieldDoubles = {
    key("Golden Majesty: While protected by a shield, this ATK increase effect + 100%")};

// catch is a C++ keyword, so the function needs another name, while the block keeps the weapon's
// short name. The two groups put the bonuses on separate rows.
Block catchWeapon() {
    return weaponBlock("catch", "13415",
                       {group({infoChip({key("Elemental Burst Damage"), joiner(" + "),
                                         refined(4, 12), joiner("%")})}),
                        group({infoChip({key("Elemental Burst Critical Rate"), joiner(" + "),
                                         refinedDecimal(4.5, 1.5), joiner("%")})})});
}

// Both chips need their link to the other flag: with only one link, a tap on the unlinked chip
// could leave both on or both off. Switching the first chip on turns deathmatch2On off, and the
// reverse. The links act on taps, so the two flags have to start out opposite.
Block deathmatch() {
    // Exactly one of the two situations holds: a tap on either chip switches the other.
    return weaponBlock(
        "deathmatch", "13405",
        {group({toggleChip({key("Gladiator1: At least 2 opponents nearby,ATK & DEF increased by "),
                            joiner(" + "), refined(4, 12), joiner("%")},
                           &V::deathmatch1On)
                    .also({alsoOpposite(&V::deathmatch2On)})}),
         group({toggleChip({key("Gladiator2: Fewer than 2 opponents nearby,ATK increased by "),
                            joiner(" + "), refined(6, 18), joiner("%")},
                           &V::deathmatch2On)
                    .also({alsoOpposite(&V::deathmatch1On)})})});
}

Block dragonsbane() {
    return weaponBlock(
        "dragonsbane", "13401",
        {group({toggleChip({key("Bane of Flame and Water: Increased DMG against opponents "
                                "affected by Hydro or Pyro by "),
                            refined(4, 16), joiner("%")},
                           &V::dragonsbaneOn)})});
}

Block lionroar() {
    return weaponBlock(
        "lionroar", "11405",
        {group({infoChip({key("DMG"), joiner(" + "), refined(4, 16), joiner("%")})})});
}

// The 7 stands both in the range and in alsoWhetherStored and has to be the same in both. Picking
// 7 sets primordialjadewingedspearmaxOn, which shows the last chip; picking 5 clears the flag and
// hides it. The number in the first chip does not follow the count.
Block primordialjadewingedspear() {
    // Only the full seven stacks give the DMG bonus, so a pick tells whether the maximum is on.
    return weaponBlock(
        "primordialjadewingedspear", "13505",
        {group({toggleChip({key("Eagle Spear of Justice1: on hit increases ATK by"),
                            refinedDecimal(2.5, 0.7), key("% for 6s")},
                           &V::primordialjadewingedspearOn)}),
         group({stackChips(&V::primordialjadewingedspearstack, countRange(1, 7))
                    .also({alsoWhetherStored(&V::primordialjadewingedspearmaxOn, 7)})}),
         group({infoChip({key("Eagle Spear of Justice2: While in maximum stacks, DMG increased by"),
                          refined(3, 9), joiner("%")},
                         flagOn(&V::primordialjadewingedspearmaxOn))})});
}

// At R = 1 one stack gives 3.6 + 1.2 = 4.8, so 3 stacks give 14.4 and ten give 48. Doubles cannot
// hold 3.6 or 1.2 exactly, and the one-decimal form keeps the leftover digits out of the label.
Block tulaytullah() {
    return weaponBlock(
        "tulaytullah", "14512",
        {group({infoChip({key("Normal Attack DMG"),
                          perStackDecimal(3.6, 1.2, &V::tulaytullahstack, DecimalForm::oneDecimal),
                          joiner("%")})}),
         group({stackChips(&V::tulaytullahstack, countRange(1, 10))})});
}

// ATK appears in both chips with different numbers, 16 and 20 at R = 1. The first needs no
// condition, while the second is tied to the attack speed bonus through the one flag
// brokenpinesOn.
Block brokenpines() {
    return weaponBlock(
        "brokenpines", "12503",
        {group({infoChip({key("Rebel's Banner-Hymn1: ATK + "), refined(4, 12), joiner("% ")}),
                toggleChip({key("Rebel's Banner-Hymn2: Normal ATK SPD + "), refined(3, 9),
                            joiner("% & "), key("ATK"), joiner(" +"), refined(5, 15), joiner("%")},
                           &V::brokenpinesOn)})});
}

Block redhorn() {
    const auto byDef = [](S state) {
        // The cast comes before the division by 100, since in integers 40 / 100 would be 0. At R =
        // 1 the share is 0.4, so a total DEF of 1000 gives 400 in the brackets.
        const double share = static_cast<double>(10 * refinement(state) + 30) / 100;
        return variables.totaldef * share;
    };
    return weaponBlock(
        "redhorn", "12510",
        {group({infoChip({key("Gokadaiou Otogibanashi: DEF + "), refined(7, 21), joiner("% ")}),
                infoChip({key("Gokadaiou Otogibanashi:Normal and Charged Attack DMG +"),
                          refined(10, 30), key("% of DEF"), joiner("("),
                          decimal(byDef, DecimalForm::oneDecimal), joiner(")")})})});
}

Block aqua() {
    return weaponBlock(
        "aqua", "15508",
        {group({infoChip({key("HP"), joiner(" + "), refined(4, 12), joiner("% ")}),
                infoChip({key("DMG"), joiner(" + "), refined(5, 15), joiner("%")})})});
}

// The first chip needs nothing beyond the selected weapon; the party bonus depends on the fight
// and so has the toggle.
Block wolf() {
    return weaponBlock(
        "wolf", "12502",
        {group({infoChip({key("Wolfish Tracker1: ATK + "), refined(5, 15), joiner("% ")}),
                toggleChip({key("Wolfish Tracker2:Party Attack +"), refined(10, 30), joiner("%")},
                           &V::wolfOn)})});
}

// The two ATK chips show the same numbers but write separate flags, so they can be on at the same
// time, and the HP chip is independent of both. None of the three is linked to another, unlike the
// pair in deathmatch.
Block reedsea() {
    return weaponBlock(
        "reedsea", "12511",
        {group(
            {toggleChip({key("ATK"), joiner(" + "), refined(5, 15), joiner("% ")}, &V::reedsea1On),
             toggleChip({key("ATK"), joiner(" + "), refined(5, 15), joiner("%")}, &V::reedsea2On),
             toggleChip({key("HP"), joiner(" + "), refined(8, 24), joiner("%")},
                        &V::reedsea3On)})});
}

Block skywardpride() {
    return weaponBlock(
        "skywardpride", "12501",
        {group({infoChip({key("Sky-ripping Dragon Spine1: DMG + "), refined(2, 6), joiner("%")}),
                infoChip({key("Sky-ripping Dragon Spine2: vacuum blade DMG equal to "),
                          refined(20, 60), key("% ATK")})})});
}

Block skywardatlas() {
    return weaponBlock(
        "skywardatlas", "14501",
        {group({infoChip({key("DMG"), joiner(" + "), refined(3, 9), joiner("%")})})});
}

// With two ids the block needs the weaponBlock overload that takes a Condition. Both weapons write
// the same unforgedstack and unforgedshieldOn, so neither can keep settings of its own.
Block unforged() {
    // Two weapons share the passive and its inputs.
    return weaponBlock("unforged", weaponIs({"12504", "14504"}),
                       {group({infoChip({key("Golden Majesty: on hit increases ATK by"),
                                         goldenMajestyPerStack(), joiner("%")})}),
                        group({toggleOffStackChips(&V::unforgedstack, countRange(1, 5))}),
                        group({toggleChip(kShieldDoubles, &V::unforgedshieldOn)})});
}

// Shares its texts with unforged but not its inputs: the stacks and the shield have variables of
// their own. The Shield Strength number depends on the refinement alone and not on the shield
// toggle.
Block vortex() {
    return weaponBlock(
        "vortex", "13504",
        {group({infoChip({key("Golden Majesty: on hit increases ATK by"), goldenMajestyPerStack(),
                          joiner("%"), key("Shield Strength"), refined(5, 15), joiner("%")})}),
         group({toggleOffStackChips(&V::vortexstack, countRange(1, 5))}),
         group({toggleChip(kShieldDoubles, &V::vortexshieldOn)})});
}

Block polarstar() {
    // Four stacks give more than four times one: the full bonus is its own integer.
    const LabelPiece partial = perStackDecimal(7.5, 2.5, &V::polarstarstack, DecimalForm::shortest);
    return weaponBlock(
        "polarstar", "15507",
        {group({infoChip({key("ATK"), joiner("+"),
                          either(countIs(&V::polarstarstack, 4), refined(12, 36), partial),
                          joiner("%")})}),
         group({toggleOffStackChips(&V::polarstarstack, countRange(1, 4))}),
         group({infoChip({key("Elemental Skill Damage"), joiner("&"), key("Elemental Burst Damage"),
                          joiner(" +"), refined(3, 9), joiner("%")})})});
}

Block khaj() {
    const auto stackedEm = [](S state) {
        // The share is in percent per stack, hence the division by 100 below. At R = 1 it is 0.12,
        // so 50000 HP with 3 stacks give 50000 × 0.12 × 3 / 100 = 180 EM.
        const double share = 0.09 + 0.03 * static_cast<double>(refinement(state));
        return variables.totalhp * share * static_cast<double>(stacks(&V::khajstack)) / 100;
    };
    const auto fullStackEm = [](S state) {
        // The count plays no part here, because the chip that prints this shows only while khajOn
        // is set, which the pick of 3 does. At R = 1 the share is 0.2 percent, so 50000 HP give
        // 100 EM.
        const double share = 0.15 + 0.05 * static_cast<double>(refinement(state));
        return variables.totalhp * share / 100;
    };
    // The party's EM share needs all three stacks, so every pick tells whether it holds.
    return weaponBlock(
        "khaj", "11511",
        {group({infoChip({key("HP"), joiner("+"), refined(5, 15), joiner("% "), key("EM"),
                          joiner("+"), decimal(stackedEm, DecimalForm::noDecimals)})}),
         group({toggleOffStackChips(&V::khajstack, countRange(1, 3))
                    .also({alsoWhetherStored(&V::khajOn, 3)})}),
         group({infoChip({key("EM"), joiner(" +"), decimal(fullStackEm, DecimalForm::noDecimals)},
                         flagOn(&V::khajOn))})});
}

Block scarletsand() {
    const auto base = [](S state) {
        // This part does not depend on the stacks; at R = 1 its share is 13 + 39 = 52.
        return percentOf(13 * refinement(state) + 39, variables.totalEM);
    };
    const auto stacked = [](S state) {
        // Three factors have to fit into two arguments, so total EM is multiplied into the first
        // and the count is the second. At R = 1 with 200 EM and 2 stacks the call gets 28 × 200 =
        // 5600 and 2.
        return percentOf((7 * refinement(state) + 21) * variables.totalEM,
                         stacks(&V::scarletsandstack));
    };
    return weaponBlock(
        "scarletsand", "13511",
        {group({infoChip({key("ATK"), joiner(" + "), decimal(base, DecimalForm::oneDecimal),
                          joiner(" "), key("ATK"), joiner("+"),
                          decimal(stacked, DecimalForm::oneDecimal)})}),
         group({toggleOffStackChips(&V::scarletsandstack, countRange(1, 3))})});
}

Block ironsting() {
    return weaponBlock(
        "ironsting", "11407",
        {group({infoChip({key("DMG"), joiner(" + "),
                          perStackDecimal(4.5, 1.5, &V::ironstingstack, DecimalForm::oneDecimal),
                          joiner("%")})}),
         group({toggleOffStackChips(&V::ironstingstack, countRange(1, 2))})});
}

// Step and base are whole, so the integer helper is enough: at R = 1 four stacks give (2 + 6) × 4
// = 32.
Block lostprayer() {
    return weaponBlock("lostprayer", "14502",
                       {group({infoChip({key("DMG"), joiner("+"),
                                         perStackWhole(2, 6, &V::lostprayerstack), joiner("%")})}),
                        group({toggleOffStackChips(&V::lostprayerstack, countRange(1, 4))})});
}

// One number stands for both ATK and DEF. At R = 1 a stack gives 6, so the four chips lead to 6,
// 12, 18 and 24.
Block whiteblind() {
    return weaponBlock(
        "whiteblind", "12407",
        {group({infoChip({key("ATK"), joiner("&"), key("DEF"), joiner("+"),
                          perStackDecimal(4.5, 1.5, &V::whiteblindstack, DecimalForm::shortest),
                          joiner("%")})}),
         group({toggleOffStackChips(&V::whiteblindstack, countRange(1, 4))})});
}

// The label states the bonus of one stack, as its text says, and does not read serpentstack. A
// pick therefore changes the stored count but not the number shown.
Block serpent() {
    return weaponBlock("serpent", "12409",
                       {group({infoChip({key("Wavesplitter: (per stack)Deal DMG +"), refined(1, 5),
                                         joiner("%")})}),
                        group({toggleOffStackChips(&V::serpentstack, countRange(1, 5))})});
}

Block sealord() {
    return weaponBlock("sealord", "12412",
                       {group({infoChip({key("Oceanic Victory:Elemental Burst DMG + "),
                                         refined(3, 9), joiner("%")})})});
}

// The lambda names its return type because its last return is a plain int and the others are
// std::int64_t; a deduced type would have to be the same in every return.
Block thefirstgreatmagic() {
    // Without a stack the calculation adds no ATK, and the chip says so.
    const auto atk = [](S state) -> std::int64_t {
        const std::int64_t r = refinement(state);
        const std::int64_t k = stacks(&V::thefirstgreatmagicstack);
        // Each step equals the count times 12 + 4 × R, held at three stacks: at R = 1 the chip
        // says 16, 32 or 48. A higher count would still give the bonus of three.
        if (k >= 3) return 36 + 12 * r;
        if (k == 2) return 24 + 8 * r;
        if (k == 1) return 12 + 4 * r;
        return 0;
    };
    return weaponBlock(
        "thefirstgreatmagic", "15512",
        {group({infoChip({key("Charged Attack DMG"), joiner(" + "), refined(4, 12), joiner("% ")}),
                infoChip({key("ATK"), joiner(" + "), whole(atk), joiner("%")})}),
         group({toggleOffStackChips(&V::thefirstgreatmagicstack, countRange(1, 3))})});
}

}  // namespace

std::vector<Block> laterWeaponBlocks() {
    std::vector<Block> blocks;
    // Works like the list in firstWeaponBlocks, and its order is again screen order.
    // weaponOptionBlocks puts these blocks after that half, so the first entry here comes right
    // after "skywardspine", and a block added at the end becomes the last of the tile.
    for (Block (*make)() : {catchWeapon,
                            deathmatch,
                            dragonsbane,
                            lionroar,
                            primordialjadewingedspear,
                            tulaytullah,
                            brokenpines,
                            redhorn,
                            aqua,
                            wolf,
                            reedsea,
                            skywardpride,
                            skywardatlas,
                            unforged,
                            vortex,
                            polarstar,
                            khaj,
                            scarletsand,
                            ironsting,
                            lostprayer,
                            whiteblind,
                            serpent,
                            sealord,
                            thefirstgreatmagic}) {
        blocks.push_back(make());
    }
    return blocks;
}

}  // namespace buff_panel::weapon_tables
