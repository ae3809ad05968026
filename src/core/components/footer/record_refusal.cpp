/*
 * Turns the reader's refusal of a build record into a translatable sentence that names the refused
 * field. describeRefusal picks the sentence key by the kind of requirement that was broken and has
 * fieldName put the member into panel words: first from the box table, then from the artifact
 * piece keys, then by a general fallback. The result is still untranslated, each LabelText piece
 * carrying a flag that says whether its text is a translation key. refusalText does the
 * translating at the end, and the order in which it gathers the parts decides which placeholder
 * each one fills.
 */
#include "core/components/footer/record_refusal.h"

#include <optional>
#include <stdexcept>

#include "core/components/footer/footer_model.h"
#include "core/game/artifact.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/variables.h"

namespace footer {

namespace {

using row_values::LabelText;

// A piece to be translated; pieces built with false, such as spaces, commas and set names, are
// shown as they stand.
LabelText word(std::string key) {
    return {std::move(key), true};
}

// The record members with a box of their own on the panels.
struct BoxField {
    std::string_view member;
    std::vector<std::string_view> keys;  // joined by spaces
};

// Built once, on the first call. The views point at string literals, so they stay valid for the
// whole run. Amount and percent members may share their words, as "manualatk" and
// "manualatkpercent" do; fieldName tells them apart by adding "%".
const std::vector<BoxField>& boxFields() {
    static const std::vector<BoxField> fields = {
        {"character", {"Character"}},
        {"weapon", {"Weapon"}},
        {"level", {"Character level"}},
        {"normalatklv", {"Normal Attack Lv"}},
        {"eskilllv", {"Elemental Skill Lv"}},
        {"eburstlv", {"Elemental Burst Lv"}},
        {"Constellation", {"Constellation"}},
        {"weaponlv", {"Weapon level"}},
        {"weaponref", {"Refinement"}},
        {"artifactAselect", {"Artifact set A"}},
        {"artifactBselect", {"Artifact set B"}},
        {"enemylv", {"EnemyLv"}},
        {"enemytype", {"Enemytype"}},
        {"enemydefinput", {"EnemyDefenceDebuff"}},
        // The manual adjustments under their chips' words, with and without their switch.
        {"manualatk", {"Bonus atk"}},
        {"manualatkpercent", {"Bonus atk"}},
        {"manualbasicatk", {"Bonus basic atk"}},
        {"manualCRpercent", {"Bonus Crit Rate"}},
        {"manualCDpercent", {"Crit Damage"}},
        {"manualEM", {"Bonus EM"}},
        {"manualDMGpercent", {"Damage Bonus"}},
        {"manualresdebuff", {"Enemy Res Decrease"}},
        {"manualhppercent", {"Bonus hp"}},
        {"manualdefpercent", {"Bonus def"}},
        {"manualERpercent", {"Bonus ER"}},
        // The custom character's multipliers under the words of its tile.
        {"manualnormalatk", {"Normal Attack DMG"}},
        {"manualchargedatk", {"Charged Attack DMG"}},
        {"manualplungeatk", {"Plunge Damage"}},
        {"manualelementalskill", {"Elemental Skill DMG"}},
        {"manualelementalburst", {"Elemental Burst DMG"}},
    };
    return fields;
}

// Keeps each key a piece of its own so that it is translated separately: two keys "a1" and "Star"
// give "a1", " ", "Star". The text is copied into the pieces, so callers may pass views of local
// strings, as pieceField does.
std::vector<LabelText> joined(const std::vector<std::string_view>& keys, bool percent = false) {
    std::vector<LabelText> pieces;
    for (std::string_view key : keys) {
        if (!pieces.empty()) pieces.push_back({" ", false});
        pieces.push_back(word(std::string(key)));
    }
    if (percent) pieces.push_back({"%", false});
    return pieces;
}

// A piece's member: its star, level, main stat or one of its sub-stats.
std::optional<std::vector<LabelText>> pieceField(std::string_view member) {
    // Compares against the keys the record code itself builds for each piece type, so no key
    // spelling is repeated here.
    for (ArtifactType type : allArtifactTypes()) {
        const std::string piece = "a" + std::to_string(info(type).pieceNo);
        if (member == build_record::starKey(type)) return joined({piece, "Star"});
        if (member == build_record::levelKey(type)) return joined({piece, "level"});
        if (member == build_record::mainAttrKey(type)) return joined({piece, "Main stat"});
        for (ArtifactAttr attr : build_record::subStatAttrs()) {
            // The switch and the value of a sub-stat get the same name, since the player sees them
            // as one stat.
            if (member == build_record::subStatOnKey(type, attr) ||
                member == build_record::subStatValueKey(type, attr)) {
                return joined({piece, info(attr).label}, info(attr).isPercent);
            }
        }
    }
    return std::nullopt;
}

// A set name refused: the known names near it with their labels, which is what the player sees
// in the set boxes, else every name the record may hold.
RecordRefusal setRefusal(std::vector<LabelText> field, const std::vector<std::string>& near) {
    std::vector<LabelText> offered;
    // Puts a comma before each name but the first; call it just before adding a name.
    const auto separate = [&offered] {
        if (!offered.empty()) offered.push_back({", ", false});
    };
    if (near.empty()) {
        for (ArtifactSet set : allArtifactSets()) {
            separate();
            offered.push_back({std::string(info(set).name), false});
        }
        return {kRecordFieldArtifactSetList, std::move(field), {}, std::move(offered)};
    }
    for (const std::string& name : near) {
        const std::optional<ArtifactSet> set = artifactSetFromName(name);
        // Skipped before separate() runs, so a name that resolves to no set leaves no stray comma.
        if (!set) continue;
        separate();
        // The name stays untranslated because it is what the record must hold; the label in
        // brackets is translated to match the set boxes.
        offered.push_back({name, false});
        offered.push_back({" (", false});
        offered.push_back(word(std::string(info(*set).label)));
        offered.push_back({")", false});
    }
    return {kRecordFieldArtifactSetNear, std::move(field), {}, std::move(offered)};
}

}  // namespace

RecordRefusal notARecord() {
    return {kNotARecordText, {}, {}};
}

RecordRefusal describeRefusal(const BuildRecordError& error) {
    // A record that is no object at all is no build record to the player.
    if (error.member().empty()) return notARecord();
    std::vector<LabelText> field = fieldName(error.member());
    const Requirement& must = error.requirement();
    switch (must.kind) {
        case Requirement::Kind::present:
            return {kRecordLacksField, std::move(field), {}};
        case Requirement::Kind::range:
            return {kRecordFieldOutside, std::move(field), {must.low, must.high}};
        case Requirement::Kind::oneOf: {
            // Joined into a single string because the sentence has one placeholder for the whole
            // list: values 1, 2 and 5 become "1, 2, 5" in place of "%2".
            std::string list;
            for (const std::string& value : must.oneOf) list += (list.empty() ? "" : ", ") + value;
            return {kRecordFieldNotOffered, std::move(field), {list}};
        }
        case Requirement::Kind::fraction:
            return {kRecordFieldFraction, std::move(field), {must.low, must.high}};
        case Requirement::Kind::trueOrFalse:
            return {kRecordFieldTrueOrFalse, std::move(field), {}};
        case Requirement::Kind::character:
            return {kRecordFieldCharacter, std::move(field), {}};
        case Requirement::Kind::weapon:
            return {kRecordFieldWeapon, std::move(field), {}};
        case Requirement::Kind::artifactSet:
            return setRefusal(std::move(field), must.near);
    }
    // The switch has no default, so a kind without a case of its own ends here instead of yielding
    // an empty sentence.
    throw std::logic_error("a requirement of no known kind");
}

std::vector<LabelText> fieldName(std::string_view member) {
    // The shortened name serves the box lookup alone. The "On" test is case-sensitive, so
    // "Constellation", ending in a small "on", stays whole.
    std::string_view own = member;
    // A switch is named as the amount it switches on.
    if (own.size() > 2 && own.substr(own.size() - 2) == "On") own.remove_suffix(2);
    for (const BoxField& field : boxFields()) {
        if (field.member == own) {
            // "manualatkpercentOn" loses its "On", matches "manualatkpercent" and comes out as
            // "Bonus atk%".
            const bool percent = own.find("percent") != std::string_view::npos;
            return joined(field.keys, percent);
        }
    }
    // Takes the full member, not the shortened one, because pieceField matches the sub-stat switch
    // keys as they are.
    if (auto piece = pieceField(member)) return *piece;
    // Every other member is a team buff of the "Usual Buffs" tile.
    return joined({"Usual Buffs"});
}

std::string refusalText(const RecordRefusal& refusal,
                        const std::function<std::string(const std::string&)>& translate) {
    // The field goes in first even when empty, which keeps "%1" its slot. Offered names then take
    // "%2", or the allowed values take "%2" and "%3"; describeRefusal fills at most one of the two
    // lists, so they do not push each other along.
    std::vector<std::vector<LabelText>> parts{refusal.field};
    if (!refusal.offered.empty()) parts.push_back(refusal.offered);
    for (const std::string& number : refusal.allowed) parts.push_back({{number, false}});
    return row_values::fillSentence(translate(refusal.sentence), parts, translate);
}

}  // namespace footer
