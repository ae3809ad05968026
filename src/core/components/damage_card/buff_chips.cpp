// The buff chips of the damage card: one row per team buff, set effect, weapon buff and manual
// adjustment, shown while its flag (and, for two rows, an extra condition) holds.
#include "core/components/damage_card/card_model.h"
#include "core/components/skill_damage/interpreter.h"
#include "core/state/variables.h"

namespace damage_card {

namespace {

using namespace skill_damage;
using V = Variables;

// One possible chip. The row holds pointers to members rather than values, so the same table
// serves any `Variables`, and the flag and numbers are read afresh each time buffChips runs.
struct ChipRow {
    bool V::*flag;
    Label label;
    // buffChips calls this for each row whose flag is on, also for the rows that give no
    // condition, so a default-constructed Condition has to answer true for those to show.
    Condition extra{};
    // Copied unchanged into the chip. Only the "2 Pyro" row sets it, which is why that row spells
    // out an empty `extra` to reach this fourth member.
    bool translateJoined = false;
};

// A chip value in plain form: every value the chips show is a whole number.
LabelPiece whole(std::int64_t V::*field) {
    // No `Variables` is at hand here, so the piece is made from the pointer to the field, and the
    // number is filled in when the label is evaluated.
    return number(field, NumberForm::whole);
}

// "<name key>" followed by "<value key>:<value>" for each value.
Label named(std::string nameKey,
            std::vector<std::pair<std::string, std::int64_t V::*>> values = {}) {
    Label label{key(std::move(nameKey))};
    // Each value adds three pieces, so the Bennet burst row with two values makes 1 + 2 * 3 = 7.
    // No separator is put between the name and the values or between one value and the next.
    // `values` is the function's own copy, so its keys can be moved out.
    for (auto& [valueKey, field] : values) {
        label.push_back(key(std::move(valueKey)));
        label.push_back(text(":"));
        label.push_back(whole(field));
    }
    return label;
}

// "<key>:<value><unit>", the manual adjustments.
Label manual(std::string labelKey, std::int64_t V::*field, std::string unit = {}) {
    // With manualCRpercent at 12 and the unit "%", the pieces are "Bonus Crit Rate", ":", 12 and
    // "%".
    Label label{key(std::move(labelKey)), text(":"), whole(field)};
    // The unit is all that tells the flat and the percent "Bonus atk" rows apart, as both use the
    // same key.
    if (!unit.empty()) label.push_back(text(std::move(unit)));
    return label;
}

Condition notCurrent(std::string characterId) {
    // The lambda owns its copy of the id because the rows outlive the call that made them. It
    // answers false when the current character has that id: with "10000052" current, the Raiden
    // skill chip stays hidden even if raideneOn is set.
    return [id = std::move(characterId)](const V& v) { return v.currentcharacter != id; };
}

const std::vector<ChipRow>& chipRows() {
    // Built on the first call and reused afterwards; the order here is the order in which
    // buffChips returns the chips. Amounts written into the labels, such as " + 25%", are fixed
    // text and not read from `Variables`, so a changed bonus must be changed here too. Where
    // named() gets the amount inside the name, it is part of the key, and editing it changes which
    // key is used.
    static const std::vector<ChipRow> rows = {
        {&V::pyro2On, {key("2 Pyro"), text(": "), key("ATK"), text(" + 25%")}, {}, true},
        {&V::hydro2On, {key("2 Hydro"), text(": "), key("HP"), text(" + 25%")}},
        {&V::cryo2On, {key("2 Cryo"), text(": "), key("Crit Rate"), text(" +15%")}},
        {&V::geo2On,
         {key("2 Geo"), text(": "), key("DMG"), text(" +15% "), key("Enemy GEO res"),
          text(" -20%")}},
        {&V::dendro2On, {key("2 Dendro"), text(": "), key("EM"), text(" + 50")}},
        {&V::dendro2p1On, {key("2 Dendro"), text(": "), key("EM"), text(" + 20")}},
        {&V::dendro2p2On, {key("2 Dendro"), text(": "), key("EM"), text(" + 30")}},
        {&V::zhonglieOn, named("Zhongli(skill):Enemy All res - 20%")},
        {&V::vsetOn, named("Viridescent Venerer:Enemy Pyro/Electro/Hydro/Cryo res - 40%")},
        {&V::deepwood4On, named("Deepwood Memories:Enemy Dendro res - 30%")},
        {&V::superconductOn, named("Superconduct:Enemy Physical res - 40%")},
        {&V::tena4pOn, named("Tenacity4: ATK +20%")},
        {&V::nob4pOn, named("Noblesse Oblige 4: ATK +20%")},
        {&V::nahidaconstellation2On2, named("Nahida C2(Bloom)")},
        {&V::nahidaconstellation2On1, named("Nahida C2(Quicken)")},
        {&V::bennetqOn, named("Bennet(burst)", {{"Bennet Basic atk", &V::bennetbasicatk},
                                                {"Bennet Burst lv", &V::bennetqlv}})},
        {&V::bennetc1On, named("Bennet(C1)")},
        {&V::kujoeOn, named("Kujo(skill)", {{"Kujo Basic atk", &V::kujobasicatk},
                                            {"Kujo Skill lv", &V::kujoelv}})},
        {&V::kujouc6On, named("Kujo(C6)")},
        {&V::kazuhatOn, named("Kazuha(talent)", {{"Kazuha EM", &V::kazuhaem}})},
        // A character's own buff is part of its build, not a team buff.
        {&V::allthingsareoftheearthOn, named("Baizhu(talent)", {{"Baizhu HP", &V::baizhuhp}}),
         notCurrent("10000082")},
        {&V::monaqOn, named("Mona(burst)", {{"Mona Burst lv", &V::monaqlv}})},
        {&V::raideneOn, named("Raiden(skill)", {{"Raiden skill lv", &V::raidenelv}}),
         notCurrent("10000052")},
        {&V::goroue1On, named("Gorou(skill:1 geo)", {{"Gorou skill lv", &V::gorouelv}})},
        {&V::goroue3On, named("Gorou(skill:3 geo)")},
        {&V::goroutalentOn, named("Gorou(talent)")},
        {&V::gorouc6On, named("Gorou(C6)")},
        {&V::yunjinqOn, named("Yun Jin(burst)", {{"Yun Jin def", &V::yunjindef},
                                                 {"Yun Jin Burst lv", &V::yunjinqlv},
                                                 {"Party Elemental Types", &V::yunjinpartynum}})},
        {&V::yunjinc2On, named("Yun Jin(Constellation2)")},
        {&V::shenheepressOn, named("Shenhe(skill:press)", {{"Shenhe atk", &V::shenheatk},
                                                           {"Shenhe Skill lv", &V::shenheelv}})},
        {&V::shenheeholdOn, named("Shenhe(skill:hold)", {{"Shenhe atk", &V::shenheatk},
                                                         {"Shenhe Skill lv", &V::shenheelv}})},
        {&V::shenheqOn, named("Shenhe(burst)", {{"Shenhe Burst lv", &V::shenheqlv}})},
        {&V::faruzanqOn, named("Faruzan(burst)", {{"Faruzan Burst lv", &V::faruzanqlv}})},
        {&V::faruzantalentOn,
         named("Faruzan(Talent)", {{"Faruzan basic atk", &V::faruzanbasicatk}})},
        {&V::faruzanc6On, named("Faruzan(C6)")},
        {&V::mikasOn, named("Mika(Talent)", {{"Talent Stack", &V::mikascount}})},
        {&V::mikac6On, named("Mika(C6)")},
        {&V::dragonslayerOn, named("Thrilling Tales of Dragon Slayers(R5): ATK +48%")},
        {&V::elegyfortheendbuffOn,
         named("Elegy for the End", {{"Refinement", &V::elegyfortheendref}})},
        {&V::freedomswornbuffOn, named("Freedom-Sworn", {{"Refinement", &V::freedomswornref}})},
        {&V::manualatkOn, manual("Bonus atk", &V::manualatk)},
        {&V::manualCRpercentOn, manual("Bonus Crit Rate", &V::manualCRpercent, "%")},
        {&V::manualatkpercentOn, manual("Bonus atk", &V::manualatkpercent, "%")},
        {&V::manualCDpercentOn, manual("Crit Damage", &V::manualCDpercent, "%")},
        {&V::manualEMOn, manual("Bonus EM", &V::manualEM)},
        {&V::manualDMGpercentOn, manual("Damage Bonus", &V::manualDMGpercent, "%")},
        {&V::manualresdebuffOn, manual("Enemy Res Decrease", &V::manualresdebuff)},
        {&V::manualbasicatkOn, manual("Bonus basic atk", &V::manualbasicatk)},
        {&V::manualhppercentOn, manual("Bonus hp", &V::manualhppercent, "%")},
        {&V::manualdefpercentOn, manual("Bonus def", &V::manualdefpercent, "%")},
        {&V::manualERpercentOn, manual("Bonus ER", &V::manualERpercent, "%")},
    };
    return rows;
}

}  // namespace

std::vector<Chip> buffChips(const EvalContext& context) {
    std::vector<Chip> chips;
    for (const ChipRow& row : chipRows()) {
        // The flag is tested first, so the extra condition is asked only for a buff that is
        // switched on, and a label is evaluated only for a row that shows.
        if (!(context.vars.*row.flag) || !row.extra(context)) continue;
        chips.push_back({evaluateLabel(row.label, context), row.translateJoined});
    }
    return chips;
}

}  // namespace damage_card
