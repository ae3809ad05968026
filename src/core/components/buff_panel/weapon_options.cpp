// The weapon blocks from "amos" to "skywardspine".
#include "core/components/buff_panel/weapon_options.h"

#include <algorithm>
#include <utility>

#include "core/components/buff_panel/weapon_option_tables.h"
#include "core/state/variables.h"

namespace buff_panel {

namespace weapon_tables {

// The chips are moved into the row, and each row made here gets the same alignment and gap, so a
// change of spacing belongs in kGroupGap and not in the separate blocks.
Row group(std::vector<Control> controls) {
    return Row{std::move(controls), RowAlign::start, kGroupGap};
}

Block weaponBlock(std::string name, Condition shownWhen, std::vector<Row> groups) {
    return Block{std::move(name), std::move(shownWhen), std::move(groups)};
}

// Lets a block be made from a bare weapon id by wrapping the id into a one-entry weaponIs
// condition and handing on to the overload above. Blocks that follow a flag, or more than one id,
// pass their Condition to that overload directly.
Block weaponBlock(std::string name, std::string id, std::vector<Row> groups) {
    return weaponBlock(std::move(name), weaponIs({std::move(id)}), std::move(groups));
}

// Both ends are included, so countRange(1, 3) offers 1, 2 and 3. With first greater than last the
// loop never runs and counts gets an empty list.
std::vector<StackOption> countRange(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> values;
    for (std::int64_t value = first; value <= last; ++value) values.push_back(value);
    return counts(std::move(values));
}

// Reads the member from the global variables object and not from the GlobalState that label
// functions receive. A label with stacks therefore has two sources: the refinement comes from its
// argument, the count from this global.
std::int64_t stacks(std::int64_t Variables::*count) {
    return variables.*count;
}

// The lambda keeps the three arguments by value because it outlives this call, but it reads the
// refinement and the count only when it runs, so the number follows later picks. With 5 and 15 at
// R = 1 and 2 stacks it gives (5 + 15) × 2 = 40; with a count of 0 it gives 0.
LabelPiece perStackWhole(std::int64_t perRank, std::int64_t base, std::int64_t Variables::*count) {
    return whole([perRank, base, count](const GlobalState& state) {
        return (perRank * refinement(state) + base) * stacks(count);
    });
}

// Takes base before perRank, the reverse of perStackWhole. The compiler does not notice swapped
// numbers, so take care when moving a block from one helper to the other. With 4.5 and 1.5 at R =
// 2 and 3 stacks it gives 7.5 × 3 = 22.5.
LabelPiece perStackDecimal(double base, double perRank, std::int64_t Variables::*count,
                           DecimalForm form) {
    return decimal(
        [base, perRank, count](const GlobalState& state) {
            // One stack's bonus is finished before the count comes in. Regrouping the terms can
            // change the last bits of the double and so, at a rounding edge, the printed digit.
            const double perStack = base + perRank * static_cast<double>(refinement(state));
            return perStack * static_cast<double>(stacks(count));
        },
        form);
}

namespace {

using V = Variables;
using S = const GlobalState&;

// A bonus of the refinement's steps that grows with the stacks: `low` at 1 stack, `middle` at
// 2 and `high` from 3 on, each perRank × R + base.
struct StackSteps {
    // The callers fill these six numbers by position, so their order must not change: pair by
    // pair, first the step per rank, then the base. {3, 9, 6, 18, 10, 30} at R = 1 stands for 12,
    // 24 and 40.
    std::int64_t lowPerRank, lowBase, middlePerRank, middleBase, highPerRank, highBase;
};

// Serves passives whose third stack gives more than three times the first, which perStackWhole
// cannot express. With {2, 6, 4, 12, 7, 21} at R = 1 the stacks give 8, 16 and then 28, where a
// plain product would give 24.
LabelPiece steppedBonus(std::int64_t V::*count, StackSteps steps) {
    return whole([count, steps](S state) {
        const std::int64_t r = refinement(state);
        const std::int64_t k = stacks(count);
        if (k == 1) return steps.lowPerRank * r + steps.lowBase;
        if (k == 2) return steps.middlePerRank * r + steps.middleBase;
        // Reached for every count other than 1 and 2; the blocks that use this helper offer the
        // counts 1 to 3.
        return steps.highPerRank * r + steps.highBase;
    });
}

Block amos() {
    std::vector<StackOption> flight;
    for (std::int64_t tenths = 1; tenths <= 5; ++tenths) {
        // The stored value is the number of tenths and only the label is in seconds: the chip
        // "0.3s" stands for 3 in amosstack. Each tenth is one step of the second bonus, so the
        // value works as a stack count.
        flight.push_back({{joiner("0." + std::to_string(tenths) + "s")}, tenths});
    }
    return weaponBlock(
        "amos", flagOn(&V::amos1On),
        {group({infoChip({key("Strong-Willed1: Normal and Charged Attack DMG + "), refined(3, 9),
                          joiner("%")}),
                infoChip({key("Strong-Willed2: "), refined(2, 6),
                          key("% every 0.1s the arrow is in the air for up to 5 times.")})}),
         group({stackChips(&V::amosstack, std::move(flight))})});
}

// The block appears by its passive flag and has no control of its own; its numbers follow the
// refinement alone. The step of -0.5 makes the interval between hits shorter as the refinement
// rises.
Block skywardharp() {
    return weaponBlock(
        "skywardharp", flagOn(&V::skywardharpOn),
        {group({infoChip({key("Echoing Ballad1: Crit DMG + "), refined(5, 15), joiner("%")}),
                gap(10),
                infoChip({key("Echoing Ballad2: "), refined(10, 50),
                          key("% chance get a 125% Physical ATK AoE DMG every "),
                          refinedDecimal(4.5, -0.5), key("s")})})});
}

Block prototypecrescent() {
    return weaponBlock(
        "prototypecrescent", "15406",
        {group({toggleChip(
            {key("Unreturning: Charged Attack hits on weak points + 10% Movement SPD & "),
             refined(9, 27), key("% ATK for 10s")},
            &V::prototypecrescentOn)})});
}

// Two conditions apply here: the block needs the weapon id, and its only chip also needs
// jadecutterOn. With the weapon selected and the flag off, there is no chip to see.
Block jadecutter() {
    return weaponBlock(
        "jadecutter", "11505",
        {group({infoChip({key("Protector's Virtue: HP +"), refined(5, 15), key("% & ATK + "),
                          refinedDecimal(0.9, 0.3), key("% of Max HP")},
                         flagOn(&V::jadecutterOn))})});
}

Block freedomsworn() {
    return weaponBlock(
        "freedomsworn", "11503",
        {group({infoChip({key("DMG"), joiner(" "), refinedDecimal(7.5, 2.5), joiner("%")})})});
}

Block foliar() {
    return weaponBlock(
        "foliar", "11512",
        {group({infoChip({key("Crit Rate"), joiner(" + "), refined(1, 3), joiner("%")}),
                toggleChip({key("Normal Attack DMG"), joiner("&"), key("Elemental Skill DMG"),
                            joiner(" + "), refined(30, 90), joiner("%"), key("EM"), joiner("("),
                            decimal(
                                [](S state) {
                                    // The amount depends on total EM as well as on the refinement,
                                    // so it needs a lambda. At R = 1 the share passed is 30 + 90 =
                                    // 120. It repeats the 30 and 90 of the percentage printed
                                    // before it, so the two places have to change together.
                                    return percentOf(variables.totalEM,
                                                     30 * refinement(state) + 90);
                                },
                                DecimalForm::oneDecimal),
                            joiner(")")},
                           &V::foliarOn)})});
}

Block magicguide() {
    return weaponBlock("magicguide", "14301",
                       {group({toggleChip({key("DMG"), joiner(" "), refined(3, 9), joiner("%")},
                                          &V::magicguideOn)})});
}

Block wanderingevenstar() {
    return weaponBlock(
        "wanderingevenstar", "14416",
        {group({infoChip(
            {key("ATK"), joiner(" + "),
             decimal(
                 [](S state) { return percentOf(6 * refinement(state) + 18, variables.totalEM); },
                 DecimalForm::oneDecimal)})})});
}

Block rust() {
    return weaponBlock("rust", "15405",
                       {group({toggleChip({key("Rapid Firing: Normal ATK DMG + "), refined(10, 30),
                                           key("% & Charged ATK DMG - 10%")},
                                          &V::rustOn)})});
}

Block harbinger() {
    return weaponBlock("harbinger", "11302",
                       {group({infoChip({key("Crit Rate"), joiner(" "), refinedDecimal(10.5, 3.5),
                                         joiner("%")})})});
}

Block slingshot() {
    return weaponBlock(
        "slingshot", "15304",
        {group({infoChip({key("Normal Attack DMG"), joiner("&"), key("Charged Attack DMG"),
                          joiner(" + "), refined(6, 30), joiner("%")})})});
}

Block moonglow() {
    return weaponBlock(
        "moonglow", "14506",
        {group({infoChip({key("Healing Bonus"), joiner(" +"), refinedDecimal(7.5, 2.5),
                          joiner("%/"), key("Normal Attack DMG"), joiner(" +"),
                          refinedDecimal(0.5, 0.5), key("% of Max HP")})})});
}

Block jadefall() {
    // The bonus grows with max HP up to its cap.
    const auto bonus = [](S state) {
        const std::int64_t r = refinement(state);
        // The bonus is counted in percent per 1000 HP. At R = 1 that is 0.3, so 30000 HP give 9,
        // below the cap of 8 + 4 = 12, while 50000 HP would give 15 and are held at 12.
        const double byHp = variables.totalhp / 1000 * (0.1 + 0.2 * static_cast<double>(r));
        // The cap is cast to double because std::min needs both arguments to have the same type.
        return std::min(byHp, static_cast<double>(8 * r + 4));
    };
    return weaponBlock("jadefall", "14505",
                       {group({infoChip({key("Damage Bonus"), joiner(" +"),
                                         decimal(bonus, DecimalForm::oneDecimal), joiner("%")})})});
}

// The toggle and the stack chips write separate variables: one says whether the second effect
// counts, the other how many stacks it has. The label reads only the stack, so it shows the bonus
// of the picked stack even while the toggle is off.
Block thunderingpulse() {
    return weaponBlock(
        "thunderingpulse", flagOn(&V::thunderingpulse1On),
        {group({infoChip({key("Rule by thunder1: ATK + "), refined(5, 15), joiner("%")}),
                toggleChip({key("Rule-by-thunder2: Normal ATK DMG +"),
                            steppedBonus(&V::thunderingpulsestack, {3, 9, 6, 18, 10, 30}),
                            key("% Thunder Seal stack lv"),
                            whole([](S) { return stacks(&V::thunderingpulsestack); })},
                           &V::thunderingpulse2On)}),
         group({stackChips(&V::thunderingpulsestack, countRange(1, 3))})});
}

Block atfd() {
    // The fewer party members of the wielder's element, the more DMG; the more, the more EM.
    const auto damage = [](S state) {
        // This formula and the next run against each other. At R = 1 a count of 1 gives 10 × 3 =
        // 30 % DMG and 0 EM, and a count of 4 gives 0 % DMG and 32 × 3 = 96 EM. Counts from 1 to 4
        // keep both factors from going negative, which is the range the chips offer.
        return (4 * refinement(state) + 6) * (4 - stacks(&V::atfdnum));
    };
    const auto mastery = [](S state) {
        return (8 * refinement(state) + 24) * (stacks(&V::atfdnum) - 1);
    };
    return weaponBlock("atfd", "14511",
                       {group({infoChip({key("DMG"), joiner(" +"), whole(damage), joiner("% "),
                                         key("EM"), joiner(" +"), whole(mastery)})}),
                        group({stackChips(&V::atfdnum, countRange(1, 4))})});
}

Block mistsplitterreforged() {
    return weaponBlock(
        "mistsplitterreforged", flagOn(&V::mistsplitterreforged1On),
        {group({infoChip({key("Mistsplitter's Edge1: Element DMG + "), refined(3, 9), joiner("%")}),
                toggleChip({key("Mistsplitter's Edge2: Character Element DMG +"),
                            steppedBonus(&V::mistsplitterreforgedstack, {2, 6, 4, 12, 7, 21}),
                            key("% Mistsplitter's Emblem lv"),
                            whole([](S) { return stacks(&V::mistsplitterreforgedstack); })},
                           &V::mistsplitterreforged2On)}),
         group({stackChips(&V::mistsplitterreforgedstack, countRange(1, 3))})});
}

// The EM share is printed as a percentage and not worked out as an amount, unlike in foliar, so
// this label does not read total EM.
Block hunter() {
    return weaponBlock(
        "hunter", "15511",
        {group({infoChip({key("All Element DMG + "), refined(3, 9), joiner("%")}),
                toggleChip({key("Charged Attack DMG +"), refined(40, 120), key("% of EM")},
                           &V::hunterOn)})});
}

// The label reads the same haranstack that the chips write. At R = 1 it gives 20 for one stack and
// 40 for two. The count itself is printed by a second piece, which ignores its state argument
// because the count lives in the global variables.
Block haran() {
    return weaponBlock(
        "haran", "11510",
        {group({infoChip({key("Honed Flow1: Element DMG + "), refined(3, 9), joiner("%")}),
                infoChip({key("Honed Flow2: Normal Atk DMG +"),
                          perStackWhole(5, 15, &V::haranstack), key("% Wavespike stack"),
                          whole([](S) { return stacks(&V::haranstack); })})}),
         group({toggleOffStackChips(&V::haranstack, countRange(1, 2))})});
}

// Each chip has a flag of its own besides the weapon id that shows the block, so one half of the
// passive can be hidden while the other stays. skywardspine is put together in the same way.
Block skywardblade() {
    return weaponBlock(
        "skywardblade", "11502",
        {group({infoChip({key("Sky-Piercing Fang1: Crit Rate + "), refined(1, 3), key("%")},
                         flagOn(&V::skywardblade1On)),
                infoChip({key("Sky-Piercing Fang2: Movement/ATK SPD + 10% & Normal/Charged hit "
                              "deal additional DMG equal to "),
                          refined(5, 15), key("% ATK for 12s after Elemental Burst")},
                         flagOn(&V::skywardblade2On))})});
}

Block hamayumi() {
    // The bonus doubles once the wielder's energy is full.
    const auto normal = [](S state) {
        const std::int64_t r = refinement(state);
        // The toggle at the end of the block writes the same hamayumiOn, so one tap changes both
        // numbers: at R = 1 the normal bonus goes from 16 to 32 and the charged one from 12 to 24.
        // Both lambdas have to read this one flag for the two halves to agree.
        return variables.hamayumiOn ? 8 * r + 24 : 4 * r + 12;
    };
    const auto charged = [](S state) {
        const std::int64_t r = refinement(state);
        return variables.hamayumiOn ? 6 * r + 18 : 3 * r + 9;
    };
    return weaponBlock(
        "hamayumi", "15414",
        {group({infoChip({key("Normal Attack DMG"), joiner(" +"), whole(normal), joiner("% &"),
                          key("Charged Attack DMG"), joiner(" +"), whole(charged), joiner("%")}),
                toggleChip({key("Energy reaches 100%")}, &V::hamayumiOn)})});
}

// The toggle writes lowhpOn, the one flag in these blocks that is not named after its weapon, so
// look for other readers before changing its meaning. The steps of 0.2 have no exact binary form:
// 0.2 × 3 is 0.6000000000000001 in doubles, a tail that one decimal keeps out of the label.
Block homa() {
    return weaponBlock(
        "homa", "13501",
        {group({infoChip({key("Reckless Cinnabar1: HP + "), refined(5, 15), key("% ATK + "),
                          refinedDecimal(0.6, 0.2, DecimalForm::oneDecimal), key("% of Max HP")}),
                toggleChip({key("Reckless Cinnabar2: When HP is less than 50%, ATK + "),
                            refinedDecimal(0.8, 0.2, DecimalForm::oneDecimal), key("% of Max HP")},
                           &V::lowhpOn)})});
}

Block amenomakageuchi() {
    return weaponBlock(
        "amenomakageuchi", "11414",
        {group({infoChip({key("Iwakura Succession: Gain 1 Succession Seed by Elemental Skill up "
                              "to 3.After Elmental Burst regenerates "),
                          refinedDecimal(4.5, 1.5), key("Energy for each Seed.")},
                         flagOn(&V::amenomakageuchiOn))})});
}

Block theblacksword() {
    return weaponBlock("theblacksword", "11409",
                       {group({infoChip({key("Justice: Normal and Charged Attacks DMG + "),
                                         refined(5, 15), joiner("%")},
                                        flagOn(&V::theblackswordOn))})});
}

Block whitetassel() {
    return weaponBlock(
        "whitetassel", "13301",
        {group({infoChip({key("Normal Attack DMG"), joiner(" +"), refined(6, 18), joiner("%")})})});
}

Block thestringless() {
    return weaponBlock(
        "thestringless", "15402",
        {group({infoChip({key("Elemental Skill DMG"), joiner("&"), key("Elemental Burst DMG"),
                          joiner(" +"), refined(6, 18), joiner("%")})})});
}

// The label reads only the stack count and not blackclifflongswordOn. At R = 1 with 3 stacks it
// says 12 × 3 = 36 whether the toggle is on or off.
Block blackclifflongsword() {
    return weaponBlock(
        "blackclifflongsword", "11408",
        {group({toggleChip({key("Press the Advantage: ATK + "),
                            perStackWhole(3, 9, &V::blackclifflongswordstack), joiner("%")},
                           &V::blackclifflongswordOn)}),
         group({stackChips(&V::blackclifflongswordstack, countRange(1, 3))})});
}

// The stored values 1, 2 and 3 tell which song is on and are not counts, so no label multiplies by
// them, and renumbering them would change what a stored pick means. EM is a flat amount and has no
// % sign, unlike the other two.
Block widsith() {
    // One song at a time, or none: each chip carries its bonus as its label and tooltip.
    return weaponBlock(
        "widsith", "14402",
        {group({toggleOffStackChips(
            &V::widsithsong, {{{key("ATK"), joiner(" + "), refined(15, 45), joiner("%")}, 1, true},
                              {{key("DMG"), joiner(" + "), refined(12, 36), joiner("%")}, 2, true},
                              {{key("EM"), joiner(" + "), refined(60, 180)}, 3, true}})})});
}

// The second chip shows at exactly 3 stacks, the top of the range offered below, so a longer range
// would need a new condition too. At R = 1 the first chip says 12, 24 or 36.
Block kagura() {
    return weaponBlock("kagura", "14509",
                       {group({infoChip({key("Elemental Skill DMG"), joiner(" + "),
                                         perStackWhole(3, 9, &V::kagurastack), joiner("%")}),
                               infoChip({key("DMG"), joiner(" + "), refined(3, 9), joiner("%")},
                                        countIs(&V::kagurastack, 3))}),
                        group({stackChips(&V::kagurastack, countRange(1, 3))})});
}

Block engulfinglightning() {
    // ATK grows with the Energy Recharge above 100 % up to its cap.
    const auto atk = [](S state) {
        const std::int64_t r = refinement(state);
        // Only the recharge above 100 counts. At R = 1 a total of 200 gives 100 × 28 / 100 = 28,
        // under the cap of 80; a total of 400 would give 84 and is held at 80.
        const double byRecharge =
            (variables.totalERpercent - 100) * static_cast<double>(7 * r + 21) / 100;
        // The MAX number in the label is built from the same 10 and 70, so the cap and the text
        // have to change together.
        return std::min(byRecharge, static_cast<double>(10 * r + 70));
    };
    return weaponBlock("engulfinglightning", "13509",
                       {group({infoChip({key("Timeless Dream-Eternal Stove1: ATK+"),
                                         decimal(atk, DecimalForm::oneDecimal), key("% (MAX "),
                                         refined(10, 70), joiner("%)")},
                                        flagOn(&V::engulfinglightning1On)),
                               toggleChip({key("Timeless Dream-Eternal Stove2: ER +"),
                                           refined(5, 25), key("% after Elemental Burst")},
                                          &V::engulfinglightning2On)})});
}

Block skywardspine() {
    return weaponBlock(
        "skywardspine", "13502",
        {group({infoChip({key("Black Wing1: Crit Rate + "), refined(2, 6),
                          key("% & Normal ATK SPD + 10%")},
                         flagOn(&V::skywardspine1On)),
                infoChip({key("Black Wing2: Normal/Charged hit have 50% chance to deal "
                              "additional AoE DMG equal to "),
                          refined(15, 25), key("% ATK")},
                         flagOn(&V::skywardspine2On))})});
}

}  // namespace

std::vector<Block> firstWeaponBlocks() {
    std::vector<Block> blocks;
    // The builders share one signature, no arguments and a Block returned, so a braced list of
    // their names can be walked as function pointers. The order of the list is the screen order. A
    // new weapon needs both its function and an entry here, as a builder that is not listed adds
    // no block.
    for (Block (*make)() : {amos,
                            skywardharp,
                            prototypecrescent,
                            jadecutter,
                            freedomsworn,
                            foliar,
                            magicguide,
                            wanderingevenstar,
                            rust,
                            harbinger,
                            slingshot,
                            moonglow,
                            jadefall,
                            thunderingpulse,
                            atfd,
                            mistsplitterreforged,
                            hunter,
                            haran,
                            skywardblade,
                            hamayumi,
                            homa,
                            amenomakageuchi,
                            theblacksword,
                            whitetassel,
                            thestringless,
                            blackclifflongsword,
                            widsith,
                            kagura,
                            engulfinglightning,
                            skywardspine}) {
        blocks.push_back(make());
    }
    return blocks;
}

}  // namespace weapon_tables

// The second half goes after the first because position in the vector is screen order. Its blocks
// are moved, with their strings and rows, and not copied; later then holds only moved-from blocks
// and is not read again.
std::vector<Block> weaponOptionBlocks() {
    std::vector<Block> blocks = weapon_tables::firstWeaponBlocks();
    std::vector<Block> later = weapon_tables::laterWeaponBlocks();
    blocks.insert(blocks.end(), std::make_move_iterator(later.begin()),
                  std::make_move_iterator(later.end()));
    return blocks;
}

}  // namespace buff_panel
