/*
 * Builds the rows of toggles, number fields and drop-downs through which the user enters buffs
 * from teammates. Small builders at the top wrap the buff_panel controls and bind each one to a
 * field of Variables by member pointer. Row builders then arrange the controls, and four functions
 * each produce one section of the tile. usualBuffBlock calls those four and joins their rows in
 * screen order. The BuildInputs reference is handed only to the supporting characters' section,
 * since that is where the number fields and their text controllers are. The two
 * refinement-dependent weapon labels read the global variables when they are evaluated, not when
 * the block is built.
 */
#include "core/components/usual_buff/usual_buff_model.h"

#include <string>
#include <utility>

#include "core/components/buff_panel/label_numbers.h"
#include "core/game/element_type.h"
#include "core/game/material_palette.h"
#include "core/state/build_inputs.h"
#include "core/state/variables.h"

namespace usual_buff {

using namespace buff_panel;

namespace {

using V = Variables;

// Serves both directions: the width of the spacers between controls, and the height of gap rows
// and of gapAfter.
constexpr int kGap = 10;
constexpr int kFieldWidth = 100;
constexpr int kLevelBox = 210;
// Passed by the first heading only; the other headings keep the default of 0.
constexpr double kHeadingLineHeight = 1.1;

// The whole label is a single translation key, percentages included, so changing a number in the
// text also changes the key that is looked up.
Control chip(const std::string& label, bool V::*flag, std::uint32_t selected,
             std::uint32_t background) {
    return toggleChip({key(label)}, flag).withColors(selected, background);
}

// The name and the stat are separate translation keys, while the amount is a plain joiner and so
// has to bring its own leading space, as in " + 25%".
Control resonance(const std::string& name, const std::string& stat, const std::string& amount,
                  bool V::*flag, std::uint32_t selected, std::uint32_t background) {
    return toggleChip({key(name), joiner(": "), key(stat), joiner(amount)}, flag)
        .withColors(selected, background);
}

// The controller is taken by reference and stays owned by the BuildInputs. maxDigits follows the
// stat: 5 for an HP value, 3 or 4 for attack, defence and EM.
Control field(const std::string& label, std::int64_t V::*amount, TextController& text,
              int maxDigits) {
    return wholeNumberField({key(label), joiner(":")}, amount, text, maxDigits, kFieldWidth);
}

// The choices run from 1 to `last`. Besides talent levels this also serves refinements, the
// party's element count and a stack count.
Control level(const std::string& caption, std::int64_t V::*variable, std::int64_t last) {
    return levelDropdown({key(caption), joiner(":")}, variable, 1, last);
}

Control talentLevel(const std::string& caption, std::int64_t V::*variable) {
    return level(caption, variable, 13);
}

Row heading(const std::string& text, double lineHeight = 0) {
    Row row;
    row.controls = {selectableText({key(text)}, 15, lineHeight)};
    return row;
}

// Takes the list by value and moves it into the row; alignment and spacing stay at the defaults of
// Row.
Row chips(std::vector<Control> controls) {
    Row row;
    row.controls = std::move(controls);
    row.gapAfter = kGap;
    return row;
}

// A supporting character's row: centred, its controls 10 apart through gaps of their own.
Row characterRow(std::vector<Control> controls, int runSpacing = 0) {
    // A spacer goes in before every control but the first, so n controls become 2n - 1 entries and
    // control i sits at entry 2i. withLevelBox relies on this layout.
    Row row;
    for (Control& control : controls) {
        if (!row.controls.empty()) row.controls.push_back(spacer(kGap));
        row.controls.push_back(std::move(control));
    }
    row.align = RowAlign::center;
    // The spacers already make the gaps, so the row's own spacing is zero to keep the two from
    // adding up.
    row.spacing = 0;
    row.runSpacing = runSpacing;
    return row;
}

// Puts the row's control `index` (counted without the gaps between controls) alone in a box
// 210 wide, centred.
Row withLevelBox(Row row, std::size_t index) {
    // Converts a control index to an entry index, which is right only for rows made by
    // characterRow. Index 3 gives entry 6, after three controls and three spacers.
    row.boxFrom = 2 * index;
    row.boxCount = 1;
    row.boxWidth = kLevelBox;
    return row;
}

// A refinement drop-down at the start of a box 210 wide, with a gap after it.
Row refinementRow(std::int64_t V::*refinement) {
    Row row;
    row.controls = {level("Refinement", refinement, 5)};
    // boxFrom and boxCount keep their defaults here, as the drop-down is the only entry in the
    // row.
    row.boxWidth = kLevelBox;
    row.boxAlign = RowAlign::start;
    row.gapAfter = kGap;
    return row;
}

// The label piece ignores the state it is given and reads the refinement from the global variables
// each time it is evaluated. With 25 per rank and a base of 75 it shows 100 at rank 1 and 200 at
// rank 5.
LabelPiece byRefinement(std::int64_t V::*refinement, std::int64_t perRank, std::int64_t base) {
    return whole([refinement, perRank, base](const GlobalState&) {
        return perRank * (variables.*refinement) + base;
    });
}

// The three Dendro chips are coupled: switching on the +20 or the +30 chip also sets dendro2On,
// and switching dendro2On off clears both. Neither addition is therefore left on by a chip without
// the +50 it builds on.
std::vector<Row> resonanceRows() {
    using namespace material;
    return {
        heading("Elemental Resonance", kHeadingLineHeight),
        chips({
            resonance("2 Pyro", "ATK", " + 25%", &V::pyro2On, red[500], red[200]),
            resonance("2 Hydro", "HP", " + 25%", &V::hydro2On, blue[500], blue[200]),
            resonance("2 Cryo", "Crit Rate", " +15%", &V::cryo2On, blue[200], blue[50]),
            toggleChip({key("2 Geo"), joiner(": "), key("DMG"), joiner(" +15% "),
                        key("Enemy GEO res"), joiner(" -20%")},
                       &V::geo2On)
                .withColors(yellow[300], yellow[100]),
            resonance("2 Dendro", "EM", " + 50", &V::dendro2On, lightGreen[500], lightGreen[200])
                .also({alsoSet(&V::dendro2p1On, false, Coupling::When::switchedOff),
                       alsoSet(&V::dendro2p2On, false, Coupling::When::switchedOff)}),
            resonance("2 Dendro", "EM", " + 20", &V::dendro2p1On, lightGreen[500], lightGreen[200])
                .also({alsoSet(&V::dendro2On, true, Coupling::When::switchedOn)}),
            resonance("2 Dendro", "EM", " + 30", &V::dendro2p2On, lightGreen[500], lightGreen[200])
                .also({alsoSet(&V::dendro2On, true, Coupling::When::switchedOn)}),
        }),
    };
}

// These chips have no couplings, so each flag is switched on its own, including the two for Nahida
// C2.
std::vector<Row> teamRows() {
    using namespace material;
    return {
        heading("Character Buffs"),
        chips({
            chip("Zhongli(skill):Enemy All res - 20%", &V::zhonglieOn, yellow[500], yellow[200]),
            chip("Viridescent Venerer:Enemy Pyro/Electro/Hydro/Cryo res - 40%", &V::vsetOn,
                 green[500], green[200]),
            chip("Deepwood Memories:Enemy Dendro res - 30%", &V::deepwood4On, green[300],
                 green[100]),
            chip("Superconduct:Enemy Physical res - 40%", &V::superconductOn, grey[500], grey[200]),
            chip("Tenacity4: ATK +20%", &V::tena4pOn, yellow[500], yellow[200]),
            chip("Noblesse Oblige 4: ATK +20%", &V::nob4pOn, blue[400], blue[200]),
            chip("Nahida C2(Bloom)", &V::nahidaconstellation2On2, green[400], green[200]),
            chip("Nahida C2(Quicken)", &V::nahidaconstellation2On1, green[400], green[200]),
        }),
    };
}

std::vector<Row> supportRows(BuildInputs& inputs) {
    using namespace material;
    // Control 3, the burst level, is the one placed in the box; adding a control before it means
    // raising the index as well.
    Row bennet = withLevelBox(
        characterRow(
            {chip("Bennet(burst)", &V::bennetqOn, red[500], red[200]),
             chip("Bennet(C1)", &V::bennetc1On, red[500], red[200]),
             field("Bennet Basic atk", &V::bennetbasicatk, inputs.bennetbasicatkController, 4),
             talentLevel("Bennet Burst lv", &V::bennetqlv)}),
        3);
    // The boxed level is control 2 here, entry 4 of the row, because the C6 chip comes after it.
    Row kujo = withLevelBox(
        characterRow({chip("Kujo(skill)", &V::kujoeOn, purple[500], purple[200]),
                      field("Kujo Basic atk", &V::kujobasicatk, inputs.kujobasicatkController, 3),
                      talentLevel("Kujo Skill lv", &V::kujoelv),
                      chip("Kujo(C6)", &V::kujouc6On, purple[500], purple[200])}),
        2);
    Row kazuha = characterRow({chip("Kazuha(talent)", &V::kazuhatOn, green[500], green[200]),
                               field("Kazuha EM", &V::kazuhaem, inputs.kazuhaemController, 4)});
    Row baizhu =
        characterRow({chip("Baizhu(talent)", &V::allthingsareoftheearthOn, green[500], green[200]),
                      field("Baizhu HP", &V::baizhuhp, inputs.baizhuhpController, 5)});
    // Affects visibility alone; the chip's flag and the entered HP are not changed here.
    baizhu.shownWhen = characterIsNot({"10000082"});
    Row mona = characterRow({chip("Mona(burst)", &V::monaqOn, purple[300], purple[200]),
                             talentLevel("Mona Burst lv", &V::monaqlv)});
    Row raiden = characterRow({chip("Raiden(skill)", &V::raideneOn, purple[300], purple[200]),
                               talentLevel("Raiden skill lv", &V::raidenelv)});
    raiden.shownWhen = characterIsNot({"10000052"});
    // Gorou's controls stand apart by the wrap's own spacing.
    Row gorou;
    // With no spacers in this list, entry and control indexes are the same, so withLevelBox would
    // pick the wrong entry. Switching on the 3 geo chip also sets the 1 geo flag; there is no
    // coupling the other way.
    gorou.controls = {
        chip("Gorou(skill:1 geo)", &V::goroue1On, yellow[800], yellow[600]),
        chip("Gorou(skill:3 geo)", &V::goroue3On, yellow[800], yellow[600])
            .also({alsoSet(&V::goroue1On, true, Coupling::When::switchedOn)}),
        chip("Gorou(talent)", &V::goroutalentOn, yellow[700], yellow[500]),
        talentLevel("Gorou skill lv", &V::gorouelv),
        chip("Gorou(C6)", &V::gorouc6On, yellow[700], yellow[500]),
    };
    gorou.align = RowAlign::center;
    Row yunjin =
        characterRow({chip("Yun Jin(burst)", &V::yunjinqOn, orange[500], orange[200]),
                      chip("Yun Jin(Constellation2)", &V::yunjinc2On, orange[500], orange[200]),
                      field("Yun Jin def", &V::yunjindef, inputs.yunjindefController, 4),
                      talentLevel("Yun Jin Burst lv", &V::yunjinqlv),
                      level("Party Elemental Types", &V::yunjinpartynum, 4)});
    // Press and hold are separate flags without a coupling, and the skill and the burst each have
    // their own level.
    Row shenhe =
        characterRow({chip("Shenhe(skill:press)", &V::shenheepressOn, blue[500], blue[200]),
                      chip("Shenhe(skill:hold)", &V::shenheeholdOn, blue[500], blue[200]),
                      field("Shenhe atk", &V::shenheatk, inputs.shenheatkController, 4),
                      talentLevel("Shenhe Skill lv", &V::shenheelv),
                      chip("Shenhe(burst)", &V::shenheqOn, blue[500], blue[200]),
                      talentLevel("Shenhe Burst lv", &V::shenheqlv)});
    // The burst chip carries its state over to the talent flag, while the talent chip has no
    // coupling and can then be changed alone.
    Row faruzan = characterRow(
        {chip("Faruzan(burst)", &V::faruzanqOn, teal[500], teal[200])
             .also({alsoCopy(&V::faruzantalentOn)}),
         chip("Faruzan(Talent)", &V::faruzantalentOn, teal[500], teal[200]),
         field("Faruzan basic atk", &V::faruzanbasicatk, inputs.faruzanbasicatkController, 3),
         talentLevel("Faruzan Burst lv", &V::faruzanqlv),
         chip("Faruzan(C6)", &V::faruzanc6On, teal[500], teal[200])},
        kGap);
    Row mika = characterRow({chip("Mika(Talent)", &V::mikasOn, blue[500], blue[200]),
                             level("Talent Stack", &V::mikascount, 5),
                             chip("Mika(C6)", &V::mikac6On, blue[500], blue[200])},
                            kGap);
    // characterRow sets no gapAfter, so vertical distance is laid out here with gap rows. The last
    // one sets the weapon heading apart from the characters.
    return {bennet, gapRow(kGap), kujo,   gapRow(kGap), kazuha, gapRow(kGap), baizhu, gapRow(kGap),
            mona,   gapRow(kGap), raiden, gapRow(kGap), gorou,  gapRow(kGap), yunjin, gapRow(kGap),
            shenhe, faruzan,      mika,   gapRow(kGap)};
}

std::vector<Row> weaponRows() {
    using namespace material;
    Row dragonSlayer = chips({chip("Thrilling Tales of Dragon Slayers(R5): ATK +48%",
                                   &V::dragonslayerOn, grey[500], grey[200])});
    // At refinement 1 the label shows EM +100 and ATK +20%, at refinement 5 EM +200 and ATK +40%.
    // The row sets no gapAfter, so the refinement drop-down follows directly and brings the gap
    // that closes the pair.
    Row elegy;
    elegy.controls = {
        toggleChip({key("Elegy for the End"), joiner(": "), key("EM"), joiner(" +"),
                    byRefinement(&V::elegyfortheendref, 25, 75), key("ATK"), joiner(" +"),
                    byRefinement(&V::elegyfortheendref, 5, 15), joiner("%")},
                   &V::elegyfortheendbuffOn)
            .withColors(green[400], green[200])};
    // Shows +16% and +20% at refinement 1, and +32% and +40% at refinement 5.
    Row freedom;
    freedom.controls = {
        toggleChip(
            {key("Freedom-Sworn"), joiner(": "), key("Normal Attack/Charged Attack/Plunge Attack"),
             joiner(" +"), byRefinement(&V::freedomswornref, 4, 12), joiner("% "), key("ATK"),
             joiner(" +"), byRefinement(&V::freedomswornref, 5, 15), joiner("%")},
            &V::freedomswornbuffOn)
            .withColors(blue[400], blue[200])};
    // Each refinement row has to follow the toggle whose label it drives, as it has only the
    // general caption "Refinement" to identify it.
    return {heading("Weapon Buffs"),
            dragonSlayer,
            elegy,
            refinementRow(&V::elegyfortheendref),
            freedom,
            refinementRow(&V::freedomswornref)};
}

}  // namespace

Block usualBuffBlock(BuildInputs& inputs) {
    Block block;
    block.name = "usualBuffs";
    // The elements of a braced list are const, so `auto` takes a copy of each section; only from
    // that copy can the rows be moved out. A reference here would not bind to the non-const Row&
    // below.
    for (auto rows : {resonanceRows(), teamRows(), supportRows(inputs), weaponRows()}) {
        for (Row& row : rows) block.rows.push_back(std::move(row));
    }
    return block;
}

}  // namespace usual_buff
