/*
 * Lays out two tiles of number inputs from constant tables. Each table entry ties its words to
 * pointers to members: the variable that stores the number and the controller that keeps the typed
 * text. The two builders walk the tables and bind the controller pointers to the given panel, so
 * the fields point into panel.buildInputs and the panel must outlive the returned blocks. No
 * variable is read or written here; that happens when the controls are evaluated or applied.
 */
#include "core/components/buff_panel/manual_adjustments.h"

#include <cstdint>
#include <string>

#include "core/game/element_type.h"
#include "core/state/build_inputs.h"
#include "core/state/panel_states.h"

namespace buff_panel {

namespace {

// Every chip of both tiles wears these fills, selected and not.
const std::uint32_t kSelectedFill = material::red[300];
const std::uint32_t kBackgroundFill = material::red[200];

// The second pair of a line stands centred in a box of this width, so that the pairs of the
// lines stack in two columns whatever their chips' lengths.
constexpr int kSecondPairBox = 280;

// A translated text with a sign appended as written ("Crit Rate" + "%").
Label signed_(const char* text, const char* sign) {
    // The sign is a joiner, so only the word goes through translation; an empty sign adds no piece
    // at all.
    Label label{key(text)};
    if (*sign != '\0') label.push_back(joiner(sign));
    return label;
}

// One switch with its number. Chip and field have separate words and signs because they can
// differ: "Crit Rate" with "%" on the chip stands beside "Bonus Crit Rate" with "%:" on the field.
// maxDigits must lie in 1 to 18, or filterWholeNumber throws on every edit of the field.
struct Adjustment {
    const char* chip;
    const char* chipSign;
    bool Variables::*flag;
    const char* field;
    const char* fieldSign;
    int maxDigits;
    int width;
    std::int64_t Variables::*amount;
    TextController BuildInputs::*text;
};

// In screen order.
const Adjustment kAdjustments[] = {
    {"ATK", "", &Variables::manualatkOn, "Bonus atk", ":", 4, 100, &Variables::manualatk,
     &BuildInputs::manualatkController},
    {"Crit Rate", "%", &Variables::manualCRpercentOn, "Bonus Crit Rate", "%:", 2, 100,
     &Variables::manualCRpercent, &BuildInputs::manualCRpercentController},
    {"ATK", "%", &Variables::manualatkpercentOn, "Bonus atk", "%:", 3, 100,
     &Variables::manualatkpercent, &BuildInputs::manualatkpercentController},
    {"Crit Damage", "%", &Variables::manualCDpercentOn, "Bonus Crit Damage", "%:", 3, 120,
     &Variables::manualCDpercent, &BuildInputs::manualCDpercentController},
    {"EM", "", &Variables::manualEMOn, "Bonus EM", ":", 3, 100, &Variables::manualEM,
     &BuildInputs::manualEMController},
    {"Damage Bonus", "%", &Variables::manualDMGpercentOn, "Damage Bonus", "%:", 3, 100,
     &Variables::manualDMGpercent, &BuildInputs::manualDMGpercentController},
    {"RES debuff", "", &Variables::manualresdebuffOn, "Enemy Res Decrease", ":", 2, 120,
     &Variables::manualresdebuff, &BuildInputs::manualresdebuffController},
    {"Basic ATK", "", &Variables::manualbasicatkOn, "Bonus basic atk", ":", 4, 100,
     &Variables::manualbasicatk, &BuildInputs::manualbasicatkController},
    {"HP", "%", &Variables::manualhppercentOn, "Bonus hp", "%:", 3, 120,
     &Variables::manualhppercent, &BuildInputs::manualhppercentController},
    {"DEF", "%", &Variables::manualdefpercentOn, "Bonus def", "%:", 3, 100,
     &Variables::manualdefpercent, &BuildInputs::manualdefpercentController},
    {"Energy Recharge", "%", &Variables::manualERpercentOn, "Bonus ER", "%:", 3, 120,
     &Variables::manualERpercent, &BuildInputs::manualERpercentController},
};

// The lines of adjustments: which of them (first and count), their alignment and the gap after.
struct Line {
    // An index into kAdjustments. An adjustment appears only if some line reaches it, and first +
    // count must not pass the end of that table.
    int first;
    int count;
    RowAlign align;
    int gapAfter;
};
// Together these ranges cover indexes 0 to 10 once each, five lines of two and a last line of one.
// A new adjustment needs a change here as well as in kAdjustments.
constexpr Line kLines[] = {
    {0, 2, RowAlign::center, 0}, {2, 2, RowAlign::center, 0}, {4, 2, RowAlign::center, 0},
    {6, 2, RowAlign::start, 10}, {8, 2, RowAlign::start, 10}, {10, 1, RowAlign::start, 0},
};

// One attack of the custom character. Its name serves both the chip and the field, and unlike an
// adjustment it has no switch, only a double and the controller of its text.
struct Multiplier {
    const char* attack;
    double Variables::*value;
    TextController BuildInputs::*text;
};

const Multiplier kMultipliers[] = {
    {"Normal Attack DMG", &Variables::manualnormalatk, &BuildInputs::manualnormalatkController},
    {"Charged Attack DMG", &Variables::manualchargedatk, &BuildInputs::manualchargedatkController},
    {"Plunge Damage", &Variables::manualplungeatk, &BuildInputs::manualplungeatkController},
    {"Elemental Skill DMG", &Variables::manualelementalskill,
     &BuildInputs::manualelementalskillController},
    {"Elemental Burst DMG", &Variables::manualelementalburst,
     &BuildInputs::manualelementalburstController},
};

}  // namespace

Block manualAdjustBlock(BuffPanelState& panel) {
    Block block{"manual adjustments", always(), {}};
    // The fields of the centred lines and of the lines at the start stand in two columns.
    block.fieldsInColumns = true;
    for (const Line& line : kLines) {
        Row row{{}, line.align, line.gapAfter};
        if (line.count == 2) {
            // Each adjustment adds two controls, a chip and a field, so index 2 is where the
            // second pair begins. The last line holds a single pair and gets no box.
            row.boxFrom = 2;
            row.boxWidth = kSecondPairBox;
        }
        for (int i = line.first; i < line.first + line.count; ++i) {
            const Adjustment& adjustment = kAdjustments[i];
            row.controls.push_back(
                toggleChip(signed_(adjustment.chip, adjustment.chipSign), adjustment.flag)
                    .withColors(kSelectedFill, kBackgroundFill));
            row.controls.push_back(wholeNumberField(
                signed_(adjustment.field, adjustment.fieldSign), adjustment.amount,
                panel.buildInputs.*adjustment.text, adjustment.maxDigits, adjustment.width));
        }
        block.rows.push_back(std::move(row));
    }
    return block;
}

Block customMultiplierBlock(BuffPanelState& panel) {
    Block block{"custom character multipliers", always(), {}};
    for (const Multiplier& multiplier : kMultipliers) {
        const Label label = signed_(multiplier.attack, "%");
        Row row{{}, RowAlign::center, 0};
        // No couplings are attached, so tapChangesBuild answers false for this chip.
        row.controls.push_back(infoChip(label).withColors(kSelectedFill, kBackgroundFill));
        // No digit limit is passed, because filterDecimal has its own: five digits before the
        // point and two after it.
        row.controls.push_back(decimalField(label, multiplier.value,
                                            panel.buildInputs.*multiplier.text, /*width=*/100));
        block.rows.push_back(std::move(row));
    }
    return block;
}

}  // namespace buff_panel
