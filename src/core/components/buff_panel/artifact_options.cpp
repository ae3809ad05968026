/*
 * Builds the option blocks for artifact sets: each block pairs a condition on the worn set and its
 * piece count with chips that state the bonus, switch a flag or choose a stack count. Small
 * helpers assemble labels, chips and rows, four group functions use them to list the blocks, and
 * artifactOptionBlocks joins the groups in display order. Blocks are descriptions: numbers in a
 * label that depend on stacks or stats are closures over the global `variables`, so they are
 * worked out when the label is evaluated, not when the block is built. The bonuses themselves
 * aren't applied here; labels and chips only refer to the flags and counts in `variables`.
 */
#include "core/components/buff_panel/artifact_options.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace buff_panel {

namespace {

using V = Variables;
using S = const GlobalState&;

// Space between the chip row of a column part and what follows it.
constexpr int kColumnGap = 10;

// "2 set: " or "4 set: " before the bonus, then the pieces after it.
Label setLabel(int pieces, const std::string& bonus, std::vector<LabelPiece> then = {}) {
    // Two pieces select "2 set", and any other count reads "4 set". For example, 2 pieces, "HP"
    // and a joiner " +20%" make "2 set: HP +20%". The extra pieces are taken by value so that they
    // can be moved into the label.
    Label label = {key(pieces == 2 ? "2 set" : "4 set"), joiner(": "), key(bonus)};
    for (LabelPiece& piece : then) label.push_back(std::move(piece));
    return label;
}

Row wrap(std::vector<Control> controls, int gapAfter = 0) {
    Row row;
    row.controls = std::move(controls);
    row.gapAfter = gapAfter;
    return row;
}

// A part whose chips join the tile's wrap.
Block inlinePart(std::string name, Condition shownWhen, std::vector<Control> chips) {
    // The placement is set after construction because it is what separates this block from a
    // column part, which keeps the default placement.
    Block block{std::move(name), std::move(shownWhen), {wrap(std::move(chips))}};
    block.placement = Placement::inline_;
    return block;
}

// The piece count is part of the name, so the two parts of one set stay distinct, such as
// "tenacity2" and "tenacity4", and each has its own condition.
Block inlinePart(const std::string& set, int pieces, std::vector<Control> chips) {
    return inlinePart(set + std::to_string(pieces), setWorn(set, pieces), std::move(chips));
}

// A part that stands as one item of the tile's wrap: its rows one under the other.
Block columnPart(const std::string& set, int pieces, std::vector<Row> rows) {
    return Block{set + std::to_string(pieces), setWorn(set, pieces), std::move(rows)};
}

// Chips and a gap, then the second row.
Block columnPart(const std::string& set, int pieces, std::vector<Control> chips,
                 Control secondRow) {
    // For the common shape of a stacking set: bonus chips on top, the control that changes their
    // numbers below.
    return columnPart(set, pieces, {wrap(std::move(chips), kColumnGap), wrap({secondRow})});
}

// The chip receives a condition built from the flag, not the flag's member pointer, so it can
// reflect the flag but has no handle to change it. `toggle` passes the pointer itself.
Control info(int pieces, const std::string& bonus, std::vector<LabelPiece> then,
             bool V::*mirrored) {
    return infoChip(setLabel(pieces, bonus, std::move(then)), flagOn(mirrored));
}

Control toggle(int pieces, const std::string& bonus, std::vector<LabelPiece> then, bool V::*flag) {
    return toggleChip(setLabel(pieces, bonus, std::move(then)), flag);
}

// Reads the global `variables`, which is why the label closures below ignore their GlobalState
// parameter.
std::int64_t count(std::int64_t V::*stack) {
    return variables.*stack;
}

// {perStack × n + base} for the stack count n.
LabelPiece perStack(std::int64_t V::*stack, std::int64_t perStackValue, std::int64_t base = 0) {
    // The count is read at each evaluation, so the label follows the stack chips. With 10 per
    // stack and a base of 40, four stacks read 80; a negative step counts down from the base.
    return whole([stack, perStackValue, base](S) { return perStackValue * count(stack) + base; });
}

// The bonus of stack 1, 2 and 3 from a list; 0 for any other count.
LabelPiece stepped(std::int64_t V::*stack, std::array<std::int64_t, 3> values) {
    // For bonuses that don't grow in a straight line from 0 stacks. The range check comes before
    // the subtraction and the index, so a count of 0 or 4 gives 0 rather than reading outside the
    // array.
    return whole([stack, values](S) -> std::int64_t {
        const std::int64_t n = count(stack);
        return n >= 1 && n <= 3 ? values[static_cast<std::size_t>(n - 1)] : 0;
    });
}

// No chip is made for 0, and a `last` below 1 gives an empty list.
std::vector<StackOption> countsFrom1To(std::int64_t last) {
    std::vector<std::int64_t> values;
    for (std::int64_t value = 1; value <= last; ++value) values.push_back(value);
    return counts(std::move(values));
}

// `last` is the highest count the set can reach, and each caller has to pass the one that fits its
// bonus formula.
Control stackRow(std::int64_t V::*stack, std::int64_t last) {
    return toggleOffStackChips(stack, countsFrom1To(last));
}

// Shared by both halves of gladiatorParts, so that the toggle and info versions have exactly
// opposite weapon conditions.
const Condition kBowOrCatalyst = weaponTypeIs({"bow", "catalyst"});

// Blocks are returned in the order they are pushed. Whether a bonus uses `info` or `toggle`
// decides if its chip only mirrors the flag or can switch it, so swapping the two changes who
// controls the flag.
std::vector<Block> firstParts() {
    std::vector<Block> parts;
    parts.push_back(
        inlinePart("blood", 2, {info(2, "Physical DMG", {joiner(" +25%")}, &V::blood2On)}));
    parts.push_back(inlinePart("viridescent", 2,
                               {info(2, "Anemo DMG", {joiner(" +15%")}, &V::viridescent2On)}));
    parts.push_back(
        inlinePart("deepwood", 2, {info(2, "Dendro DMG", {joiner(" +15%")}, &V::deepwood2On)}));
    parts.push_back(
        inlinePart("archaic", 2, {info(2, "Geo DMG", {joiner(" +15%")}, &V::archaic2On)}));
    parts.push_back(inlinePart("tenacity", 2, {info(2, "HP", {joiner(" +20%")}, &V::tenacity2On)}));
    parts.push_back(inlinePart("glow", 2, {info(2, "HP", {joiner(" +20%")}, &V::glow2On)}));
    // One flag covers both bonuses, so ATK and Shield Strength share a single chip.
    parts.push_back(
        inlinePart("tenacity", 4,
                   {info(4, "ATK", {joiner(" +20% "), key("Shield Strength"), joiner(" +30%")},
                         &V::tenacity4On)}));
    parts.push_back(
        inlinePart("bolide", 2, {info(2, "Shield Strength", {joiner(" +35%")}, &V::bolide2On)}));
    parts.push_back(
        inlinePart("bolide", 4,
                   {info(4, "Normal and Charged Attack DMG", {joiner(" +40% ")}, &V::bolide4On)}));
    parts.push_back(
        inlinePart("blizzard", 2, {toggle(2, "Cryo DMG", {joiner(" +15%")}, &V::blizzard2On)}));
    // The two chips have separate flags, and nothing here ties one to the other.
    parts.push_back(
        inlinePart("blizzard", 4,
                   {toggle(4, "Crit Rate", {joiner(" +20%(cryo)")}, &V::blizzard4cryoOn),
                    toggle(4, "Crit Rate", {joiner(" +20%("), key("frozen"), joiner(")")},
                           &V::blizzard4frozenOn)}));
    parts.push_back(inlinePart("troupe", 2, {toggle(2, "EM", {joiner(" +80 ")}, &V::troupe2On)}));
    parts.push_back(
        inlinePart("troupe", 4, {toggle(4, "Charged ATK", {joiner(" +35% ")}, &V::troupe4On)}));
    parts.push_back(
        inlinePart("glideddream", 2, {info(2, "EM", {joiner(" +80 ")}, &V::glideddream2On)}));
    // The chip labelled k stands for the k − 1 other party members of the wearer's element.
    std::vector<StackOption> members;
    // Chips 1 to 4 store 0 to 3, so 0 is a real choice here with a chip of its own. That is why
    // this row uses stackChips with its own options and not stackRow, which starts at 1.
    for (std::int64_t k = 1; k <= 4; ++k) members.push_back({{joiner(std::to_string(k))}, k - 1});
    // ATK rises by 14 per stored count while EM falls by 50 from 150. A count of 0 reads 0% and
    // 150, 1 reads 14% and 100, and 3 reads 42% and 0.
    parts.push_back(
        columnPart("glideddream", 4,
                   {toggle(4, "ATK",
                           {joiner(" + "), perStack(&V::glideddreamstack, 14), joiner("% "),
                            key("EM"), joiner(" "), perStack(&V::glideddreamstack, -50, 150)},
                           &V::glideddream4On)},
                   stackChips(&V::glideddreamstack, std::move(members))));
    parts.push_back(inlinePart(
        "royal", 2, {toggle(2, "Elemental Burst DMG", {joiner(" +20% ")}, &V::royal2On)}));
    // The bonus is one whole sentence used as a single key, so no further pieces follow it.
    parts.push_back(inlinePart(
        "royal", 4,
        {toggle(4, "Using an Elemental Burst increases all party members' ATK by 20% for 12s", {},
                &V::royal4On)}));
    return parts;
}

// Each bonus comes twice over the same flag: as a toggle for other weapon types, and as an info
// chip for bows and catalysts. The weapon conditions exclude each other, so only one version can
// show at a time.
std::vector<Block> gladiatorParts() {
    const std::string normalAttack =
        "Increase Normal Attack DMG by 35% (Using sword/claymore/poleram)";
    const auto part = [](int pieces, bool bowOrCatalyst, Control chip) {
        // The "info" ending keeps the names of the two versions apart, as in "gladiator4" and
        // "gladiator4info".
        Condition wielder = bowOrCatalyst ? kBowOrCatalyst : negation(kBowOrCatalyst);
        return inlinePart("gladiator" + std::to_string(pieces) + (bowOrCatalyst ? "info" : ""),
                          allOf({setWorn("gladiator", pieces), std::move(wielder)}),
                          {std::move(chip)});
    };
    return {
        part(2, false, toggle(2, "ATK", {joiner(" +18% ")}, &V::gladiator2On)),
        part(4, false, toggle(4, normalAttack, {}, &V::gladiator4On)),
        part(2, true, info(2, "ATK", {joiner(" +18% ")}, &V::gladiator2On)),
        part(4, true, info(4, normalAttack, {}, &V::gladiator4On)),
    };
}

std::vector<Block> middleParts() {
    std::vector<Block> parts;
    parts.push_back(inlinePart(
        "maiden", 2, {info(2, "Character Healing Effectiveness +15%", {}, &V::maiden2On)}));
    parts.push_back(inlinePart("maiden", 4, {info(4, "Healing Received +20%", {}, &V::maiden4On)}));
    parts.push_back(inlinePart("thunderbird", 2,
                               {toggle(2, "Electro DMG Bonus +15%", {}, &V::thunderbird2On)}));
    parts.push_back(
        inlinePart("thunderbird", 4,
                   {toggle(4, "Superconduct DMG", {joiner(" + 40% ")}, &V::thunderbird4On)}));
    // This chip has no flag to mirror, so its condition is never() and infoChip is called directly
    // instead of through `info`.
    parts.push_back(inlinePart(
        "thundersoother", 2, {infoChip(setLabel(2, "Electro RES", {joiner(" +40% ")}), never())}));
    parts.push_back(inlinePart(
        "thundersoother", 4,
        {toggle(4, "DMG Against Opponents Affected By Electro +35%", {}, &V::thundersoother4On)}));
    parts.push_back(inlinePart("reminiscenceofshime", 2,
                               {info(2, "ATK", {joiner(" +18% ")}, &V::reminiscenceofshime2On)}));
    parts.push_back(inlinePart(
        "reminiscenceofshime", 4,
        {toggle(4, "Normal/Charged/ Plunging Attack DMG +50%", {}, &V::reminiscenceofshime4On)}));
    parts.push_back(
        inlinePart("desert", 2, {info(2, "Anemo DMG", {joiner(" +15% ")}, &V::desert2On)}));
    parts.push_back(inlinePart(
        "desert", 4, {toggle(4, "Normal/Charged/ Plunging Attack DMG +40%", {}, &V::desert4On)}));
    parts.push_back(inlinePart("flower", 2, {info(2, "EM", {joiner(" +80 ")}, &V::flower2On)}));
    // The label reads 40 + 10 per stack, from 40 at no stacks to 80 at four. The Reaction Panel's
    // flower row computes the same sum from the same count, so the two have to change together.
    parts.push_back(
        columnPart("flower", 4,
                   {info(4, "Bloom/Hyperbloom/Burgeon DMG +",
                         {perStack(&V::flowerstack, 10, 40), joiner("%")}, &V::flower4On)},
                   stackRow(&V::flowerstack, 4)));
    parts.push_back(inlinePart("heartofdepth", 2,
                               {info(2, "Hydro Damage", {joiner(" +15% ")}, &V::heartofdepth2On)}));
    parts.push_back(
        inlinePart("nymph", 2, {info(2, "Hydro Damage", {joiner(" +15% ")}, &V::nymph2On)}));
    // This label joins ":" after "4 set"; its tooltip keeps ": ".
    const auto depth = [](const char* joinerText) {
        return Label{key("4 set"), joiner(joinerText),        key("Normal Attack DMG"),
                     joiner("/"),  key("Charged Attack DMG"), joiner("+30%")};
    };
    // Built directly from infoChip because `info` would take its label from setLabel, which can't
    // produce the two different joiners.
    parts.push_back(
        inlinePart("heartofdepth", 4,
                   {infoChip(depth(":"), flagOn(&V::heartofdepth4On)).withTooltip(depth(": "))}));
    parts.push_back(
        inlinePart("tsuba", 2, {info(2, "Energy Recharge", {joiner(" +20% ")}, &V::tsuba2On)}));
    parts.push_back(inlinePart(
        "tsuba", 4,
        {info(4, "Elemental Burst Damage",
              {joiner(" + "),
               decimal(
                   [](S) {
                       // A quarter of the Energy Recharge, at most 75: 200% gives 50, and from
                       // 300% on it stays at 75. With the flag off the label reads 0. The cap is
                       // written 75.0 because std::min needs both arguments to have the same type.
                       return variables.tsuba4On ? std::min(variables.totalERpercent / 4, 75.0)
                                                 : 0.0;
                   },
                   DecimalForm::noDecimals),
               joiner("% ")},
              &V::tsuba4On)}));
    return parts;
}

// Most labels here depend on a stack count, and where a block has a stack row, that row and the
// label must use the same member for the number to follow the chips.
std::vector<Block> stackedParts() {
    std::vector<Block> parts;
    // An integer 15 with one set, a real number with four pieces (15.0 at no stacks).
    parts.push_back(inlinePart(
        "witch", 2,
        {info(
            2, "Pyro Damage",
            {joiner(" +"),
             either(flagOn(&V::witch4On),
                    decimal([](S) { return 15 + 7.5 * static_cast<double>(variables.witchstack); },
                            DecimalForm::shortest),
                    joiner("15")),
             joiner("% ")},
            &V::witch2On)}));
    // All three chips mirror one flag, while the stack row drives the 2-piece label above: with
    // this flag on, three stacks make it 15 + 7.5 * 3 = 37.5.
    parts.push_back(columnPart(
        "witch", 4,
        {info(4, "Overloaded and Burning Damage", {joiner(" + "), joiner("40% ")}, &V::witch4On),
         info(4, "Vaporize and Melt Damage", {joiner(" + "), joiner("15% ")}, &V::witch4On),
         infoChip({key("2-Piece Set Bonus +50% of its starting value (Max 3 stacks)")},
                  flagOn(&V::witch4On))},
        stackRow(&V::witchstack, 3)));
    // The values are listed because no single step fits: Hydro goes 4, 9, 15, and a straight line
    // through 7, 16, 25 would read -2 at no stacks, where `stepped` gives 0. Two stacks read 16%
    // ATK and 9% Hydro.
    parts.push_back(columnPart(
        "nymph", 4,
        {info(4, "ATK", {joiner(" + "), stepped(&V::nymphstack, {7, 16, 25}), joiner("% ")},
              &V::nymph4On),
         info(4, "Hydro Damage", {joiner(" + "), stepped(&V::nymphstack, {4, 9, 15}), joiner("% ")},
              &V::nymph4On)},
        stackRow(&V::nymphstack, 3)));
    // Both chips share the flag and the count, so skill and burst read the same number: 10 at no
    // stacks, 18 at one, 50 at five.
    parts.push_back(columnPart(
        "glow", 4,
        {info(4, "Elemental Skill DMG",
              {joiner(" + "), perStack(&V::glowstack, 8, 10), joiner("% ")}, &V::glow4On),
         info(4, "Elemental Burst DMG",
              {joiner(" + "), perStack(&V::glowstack, 8, 10), joiner("% ")}, &V::glow4On)},
        stackRow(&V::glowstack, 5)));
    // The 2-piece bonus doubles from 25 to 50 only with the 4-piece flag on and exactly two
    // stacks; one stack still reads 25.
    parts.push_back(inlinePart("pale", 2,
                               {info(2, "Physical Damage",
                                     {joiner(" +"), whole([](S) -> std::int64_t {
                                          return variables.pale4On && variables.palestack == 2 ? 50
                                                                                               : 25;
                                      }),
                                      joiner("% ")},
                                     &V::pale2On)}));
    // Nine per stack, so 9 or 18. The second stack also changes the 2-piece label above, which
    // reads the same count.
    parts.push_back(columnPart(
        "pale", 4,
        {info(4, "ATK", {joiner(" + "), perStack(&V::palestack, 9), joiner("% ")}, &V::pale4On)},
        stackRow(&V::palestack, 2)));
    parts.push_back(inlinePart("husk", 2, {info(2, "DEF", {joiner(" +30% ")}, &V::husk2On)}));
    // One count feeds both numbers in the label: four stacks read 24% DEF and 24% Geo, none read 0
    // for both.
    parts.push_back(
        columnPart("husk", 4,
                   {info(4, "DEF",
                         {joiner(" + "), perStack(&V::huskstack, 6), joiner("% & "),
                          key("Geo Damage"), joiner(" +"), perStack(&V::huskstack, 6), joiner("%")},
                         &V::husk4On)},
                   stackRow(&V::huskstack, 4)));
    parts.push_back(inlinePart("echo", 2, {info(2, "ATK", {joiner(" +18% ")}, &V::echo2On)}));
    parts.push_back(inlinePart(
        "echo", 4, {info(4, "Normal Attack DMG +70% of Atk(probably)", {}, &V::echo4On)}));
    parts.push_back(
        inlinePart("vermillion", 2, {info(2, "ATK", {joiner(" +18% ")}, &V::vermillion2On)}));
    // The base of 8 applies without stacks, and each stack adds 10, up to 48 at four.
    parts.push_back(columnPart(
        "vermillion", 4,
        {info(4, "ATK", {joiner(" + "), perStack(&V::vermillionstack, 10, 8), joiner("%")},
              &V::vermillion4On)},
        stackRow(&V::vermillionstack, 4)));
    // A single row, yet made a column part, so it stands as its own item in the tile rather than
    // joining the wrap as the other 2-piece chips above do. The gap after the row keeps the
    // spacing of the column parts with two rows.
    parts.push_back(columnPart(
        "marechaussee", 2,
        {wrap({info(2, "Normal Attack DMG",
                    {joiner(" & "), key("Charged Attack DMG"), joiner(" + "), joiner("15% ")},
                    &V::marechaussee2On)},
              kColumnGap)}));
    // Three stacks read 36%, and without stacks the label shows 0%.
    parts.push_back(
        columnPart("marechaussee", 4,
                   {info(4, "Critical Rate",
                         {joiner(" + "), perStack(&V::marechausseestack, 12), joiner("% ")},
                         &V::marechaussee4On)},
                   stackRow(&V::marechausseestack, 3)));
    parts.push_back(columnPart(
        "golden", 2,
        {wrap({info(2, "Elemental Skill DMG", {joiner(" + "), joiner("20% ")}, &V::golden2On)},
              kColumnGap)}));
    // The second row holds a toggle in place of stack chips: the off-field bonus is a separate 25%
    // with its own flag, next to the 25% of the first chip.
    parts.push_back(
        columnPart("golden", 4,
                   {info(4, "Elemental Skill DMG", {joiner(" + "), joiner("25% ")}, &V::golden4On)},
                   toggleChip({key("Not on the field"), joiner(": "), key("Elemental Skill DMG"),
                               joiner(" + "), joiner("25% ")},
                              &V::golden4offfieldOn)));
    return parts;
}

}  // namespace

// Builds a fresh list at each call and moves the blocks out of the groups' temporary vectors.
std::vector<Block> artifactOptionBlocks() {
    std::vector<Block> blocks;
    // The order of the list is the order of the blocks. A new group needs the same signature as
    // these four, since `auto*` deduces one type for them all, and its blocks appear only once it
    // is added here.
    for (auto* group : {&firstParts, &gladiatorParts, &middleParts, &stackedParts}) {
        for (Block& block : (*group)()) blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace buff_panel
