// A refused build record as the player reads it: one sentence in the player's language that names
// the refused field in the words of the panels, never the reader's account of the member.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/components/footer/footer_model.h"
#include "core/components/footer/record_refusal.h"
#include "core/l10n/translations.h"
#include "core/program.h"
#include "core/record/build_record_reader.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "support/language_files.h"
#include "support/pass_fixture.h"

namespace {

// Every set name a record may hold, in the order the set pickers list them.
#define EVERY_SET_NAME                                                                      \
    "blizzard, troupe, royal, gladiator, maiden, thunderbird, thundersoother, "             \
    "reminiscenceofshime, tsuba, witch, echo, vermillion, pale, husk, blood, viridescent, " \
    "archaic, tenacity, bolide, heartofdepth, oceanhued, glideddream, deepwood, desert, "   \
    "flower, nymph, glow, marechaussee, golden"

// Gives both tests fresh variables and the packaged catalogs, against whose wording the expected
// sentences are written.
class RefusedRecord : public test_support::FreshVariables {
  protected:
    void SetUp() override {
        // This override hides the base SetUp, so the base has to be called by name or its
        // preparation would be skipped.
        FreshVariables::SetUp();
        test_support::usePackagedCatalogs();
    }
};

// Each case spoils one valid record, pastes it and compares the finished sentence. English and
// Chinese are compared character for character; for Japanese only missing keys are looked for, so
// a changed Japanese wording passes.
TEST_F(RefusedRecord, TheSentenceNamesTheFieldInThePlayersLanguage) {
    const l10n::TranslationTable english = test_support::translationTable("en");
    const l10n::TranslationTable chinese = test_support::translationTable("zh");
    const l10n::TranslationTable japanese = test_support::translationTable("ja");
    // Turns a table into the lookup function that refusalText expects. The returned function keeps
    // a reference to the table, which must outlive it; the three tables are locals of the test and
    // do.
    const auto in = [](const l10n::TranslationTable& table) {
        return [&table](const std::string& key) {
            const std::string* text = table.find(key);
            // A missing key becomes visible text instead of a null dereference, so it shows up in
            // the compared sentence and can be searched for.
            return text ? *text : "<missing " + key + ">";
        };
    };
    GlobalState& gs = program::state();
    BuildInputs inputs;
    // Exported from the present state before any paste. Cases differ from it only by their own
    // spoil, which ties a refusal to that change.
    const nlohmann::json valid = helper::exportdata(gs, variables);
    // The sentence depends on the field and what it may hold, not on the kind of mistake: level 85
    // and level "high" share one text, as do the enemy types 151, 999 and "slime". Set names are
    // the exception, since a near miss such as "witchh" gets suggestions while "nosuchset" gets
    // the whole list. That list is a macro so that it can be joined to the neighbouring string
    // literals.
    const struct {
        const char* name;
        // Changes the record in place and may replace it entirely, as the last case does with an
        // array. That case has no field to name, so its sentence speaks of the copied text
        // instead.
        std::function<void(nlohmann::json&)> spoil;
        const char* english;
        const char* chinese;
    } cases[] = {
        // A number outside what the field holds: the sentence says what it may hold.
        {"level not a stop", [](nlohmann::json& r) { r["level"] = 85; },
         "The build record's Character level must be one of 1, 10, 20, 30, 40, 50, 60, 70, 80, "
         "90, so nothing was changed",
         "该配置记录中的角色等级必须是1, 10, 20, 30, 40, 50, 60, 70, 80, "
         "90之一，因此没有做任何更改"},
        {"burst level too high", [](nlohmann::json& r) { r["eburstlv"] = 16; },
         "The build record's Elemental Burst Lv must be from 1 to 15, so nothing was changed",
         "该配置记录中的元素爆发等级必须在1到15之间，因此没有做任何更改"},
        {"sub-stat too large",
         [](nlohmann::json& r) {
             // The key is built from the slot and the attribute, and the sentence names both:
             // Flower, then Critical Rate%. The value 99.5 is a well-formed number, so only the
             // upper limit of 46.8 refuses it.
             r[build_record::subStatValueKey(ArtifactType::flower, ArtifactAttr::crPercent)] = 99.5;
         },
         "The build record's Flower Critical Rate% must be from 0 to 46.8, so nothing was changed",
         "该配置记录中的生之花 暴击率%必须在0到46.8之间，因此没有做任何更改"},
        {"level not a number", [](nlohmann::json& r) { r["level"] = "high"; },
         "The build record's Character level must be one of 1, 10, 20, 30, 40, 50, 60, 70, 80, "
         "90, so nothing was changed",
         "该配置记录中的角色等级必须是1, 10, 20, 30, 40, 50, 60, 70, 80, "
         "90之一，因此没有做任何更改"},
        {"flower star missing", [](nlohmann::json& r) { r.erase("fstar"); },
         "The build record lacks the Flower Star, so nothing was changed",
         "该配置记录缺少生之花 星级，因此没有做任何更改"},
        {"sub-stat switch not a switch",
         [](nlohmann::json& r) {
             // A JSON number is not taken as a switch, even when it is 1.
             r[build_record::subStatOnKey(ArtifactType::goblet, ArtifactAttr::crPercent)] = 1;
         },
         "The build record's Goblet Critical Rate% must be true or false, so nothing was changed",
         "该配置记录中的空之杯 暴击率%必须是true或false，因此没有做任何更改"},
        // A set name near known ones names them with the labels the set boxes show; one near
        // none lists every name a record may hold.
        {"set name with a slip", [](nlohmann::json& r) { r["artifactBselect"] = "witchh"; },
         "The build record's Artifact set B must name an artifact set of the program's list (near "
         "it: witch (Crimson Witch of Flames)), so nothing was changed",
         "该配置记录中的圣遗物套装B必须是本程序圣遗物套装列表中的套装（相近的有：witch "
         "(炽烈的炎之魔女)），因此没有做任何更改"},
        {"set by its display name", [](nlohmann::json& r) { r["artifactAselect"] = "Pale Flames"; },
         "The build record's Artifact set A must name an artifact set of the program's list (near "
         "it: pale (Pale Flame)), so nothing was changed",
         "该配置记录中的圣遗物套装A必须是本程序圣遗物套装列表中的套装（相近的有：pale "
         "(苍白之火)），因此没有做任何更改"},
        {"unknown set", [](nlohmann::json& r) { r["artifactBselect"] = "nosuchset"; },
         "The build record's Artifact set B must name one of the program's artifact "
         "sets: " EVERY_SET_NAME ", so nothing was changed",
         "该配置记录中的圣遗物套装B必须是本程序的圣遗物套装之一：" EVERY_SET_NAME
         "，因此没有做任何更改"},
        {"set not a text", [](nlohmann::json& r) { r["artifactAselect"] = 3; },
         "The build record's Artifact set A must name one of the program's artifact "
         "sets: " EVERY_SET_NAME ", so nothing was changed",
         "该配置记录中的圣遗物套装A必须是本程序的圣遗物套装之一：" EVERY_SET_NAME
         "，因此没有做任何更改"},
        {"unknown character", [](nlohmann::json& r) { r["character"] = "zzz"; },
         "The build record's Character must name a character of the program's list, so nothing "
         "was changed",
         "该配置记录中的角色必须是本程序角色列表中的角色，因此没有做任何更改"},
        {"unknown weapon", [](nlohmann::json& r) { r["weapon"] = 7; },
         "The build record's Weapon must name a weapon of the program's list, so nothing was "
         "changed",
         "该配置记录中的武器必须是本程序武器列表中的武器，因此没有做任何更改"},
        {"unknown main stat",
         [](nlohmann::json& r) { r[build_record::mainAttrKey(ArtifactType::sands)] = "zzz"; },
         "The build record's Sands Main stat must be one of hpPercent, atkPercent, defPercent, em, "
         "erPercent, so nothing was changed",
         "该配置记录中的时之沙 主词条必须是hpPercent, atkPercent, defPercent, em, "
         "erPercent之一，因此没有做任何更改"},
        {"team buff switch", [](nlohmann::json& r) { r["bennetqOn"] = "yes"; },
         "The build record's Usual Buffs must be true or false, so nothing was changed",
         "该配置记录中的常用增益必须是true或false，因此没有做任何更改"},
        {"team buff level", [](nlohmann::json& r) { r["bennetqlv"] = "8"; },
         "The build record's Usual Buffs must be from 1 to 15, so nothing was changed",
         "该配置记录中的常用增益必须在1到15之间，因此没有做任何更改"},
        {"manual adjustment switch", [](nlohmann::json& r) { r["manualatkpercentOn"] = 2; },
         "The build record's Bonus atk% must be true or false, so nothing was changed",
         "该配置记录中的额外攻击力%必须是true或false，因此没有做任何更改"},
        {"multiplier without a fraction", [](nlohmann::json& r) { r["manualnormalatk"] = 100; },
         "The build record's Normal Attack DMG must be a number with a decimal point from 0 to "
         "99999.99, so nothing was changed",
         "该配置记录中的普通攻击伤害必须是带小数点的数字，且在0到99999.99之间，因此没有做任何更改"},
        {"enemy type too high", [](nlohmann::json& r) { r["enemytype"] = 151; },
         "The build record's Enemytype must be from 1 to 150, so nothing was changed",
         "该配置记录中的敌人类型必须在1到150之间，因此没有做任何更改"},
        {"enemy type 999", [](nlohmann::json& r) { r["enemytype"] = 999; },
         "The build record's Enemytype must be from 1 to 150, so nothing was changed",
         "该配置记录中的敌人类型必须在1到150之间，因此没有做任何更改"},
        {"enemy type a text", [](nlohmann::json& r) { r["enemytype"] = "slime"; },
         "The build record's Enemytype must be from 1 to 150, so nothing was changed",
         "该配置记录中的敌人类型必须在1到150之间，因此没有做任何更改"},
        {"no object", [](nlohmann::json& r) { r = nlohmann::json::array({1}); },
         "The copied text is not a build record", "复制的文本不是配置记录"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case; spoiling a shared record would carry earlier mistakes along,
        // and the refusal could then name the wrong field.
        nlohmann::json record = valid;
        c.spoil(record);
        // The record goes in as text, the way a paste delivers it, so parsing is part of what is
        // tested.
        const footer::PasteOutcome outcome =
            footer::pasteRecord(record.dump(), gs, variables, inputs);
        // Stops the whole test instead of only noting the failure: without an error there is no
        // refusal to turn into a sentence, and an accepted record could have changed the state for
        // later cases.
        ASSERT_EQ(outcome.result, footer::PasteResult::error) << c.name;
        EXPECT_EQ(footer::refusalText(outcome.refusal, in(english)), c.english) << c.name;
        EXPECT_EQ(footer::refusalText(outcome.refusal, in(chinese)), c.chinese) << c.name;
        // Passes when the marker left by the lookup for an unknown key is nowhere in the Japanese
        // sentence.
        EXPECT_EQ(footer::refusalText(outcome.refusal, in(japanese)).find("<missing"),
                  std::string::npos)
            << c.name;
        // The reader's account, in the program's own terms, is what the log gets.
        EXPECT_NE(outcome.detail.find("build record"), std::string::npos) << c.name;
    }
}

// Whatever a member holds that the reader refuses, the refusal names the member and what it must
// hold: no member is refused with a sentence that leaves the player guessing.
TEST_F(RefusedRecord, EveryRefusedMemberIsToldWhatItMustHold) {
    const l10n::TranslationTable english = test_support::translationTable("en");
    // The same lookup as in the test above, for English only, since this test is about which
    // sentence is chosen and not about its wording in each language.
    const auto translate = [&english](const std::string& key) {
        const std::string* text = english.find(key);
        return text ? *text : "<missing " + key + ">";
    };
    GlobalState& gs = program::state();
    BuildInputs inputs;
    // Taken once, before the loop. Accepted spoils change the state, but the records are still
    // built from this copy, and pasting it again is the way back.
    const nlohmann::json valid = helper::exportdata(gs, variables);
    // The sentences that say what a field may hold. The one for a missing field is left out on
    // purpose: a spoiled member is still present, so being told that it is lacking would be wrong.
    const std::set<std::string> namingWhatIsAllowed{
        footer::kRecordFieldOutside,         footer::kRecordFieldNotOffered,
        footer::kRecordFieldFraction,        footer::kRecordFieldTrueOrFalse,
        footer::kRecordFieldCharacter,       footer::kRecordFieldWeapon,
        footer::kRecordFieldArtifactSetNear, footer::kRecordFieldArtifactSetList,
    };
    // One value of each JSON kind except null, plus awkward numbers: too large, negative,
    // fractional, and the largest unsigned 64-bit value, which does not fit a signed one and would
    // turn into -1 if cast unchecked. Some are legal for some members, such as true for a switch.
    const std::vector<nlohmann::json> spoils{"zzz",
                                             999,
                                             -1,
                                             1.5,
                                             true,
                                             nlohmann::json::array(),
                                             nlohmann::json::object(),
                                             std::numeric_limits<std::uint64_t>::max()};
    // Counts the refusals so that the test cannot pass by having refused nothing; the checks in
    // the loop run only for refused records.
    int refused = 0;
    for (const auto& [member, value] : valid.items()) {
        for (const nlohmann::json& spoil : spoils) {
            nlohmann::json record = valid;
            // Replaces the value of a member that exists, so the record keeps its full set of
            // members and differs in this one alone.
            record[member] = spoil;
            const footer::PasteOutcome outcome =
                footer::pasteRecord(record.dump(), gs, variables, inputs);
            // An accepted spoil is not a failure, because the value may be legal for this member.
            // It may have changed the build, however, so the valid record is pasted back, and that
            // paste must itself be applied or the later cases would start from an unknown state.
            if (outcome.result != footer::PasteResult::error) {
                // Taken: the build goes back to the valid record for the next case.
                ASSERT_EQ(footer::pasteRecord(valid.dump(), gs, variables, inputs).result,
                          footer::PasteResult::applied);
                continue;
            }
            ++refused;
            const std::string text = footer::refusalText(outcome.refusal, translate);
            // Set only after the sentence is built, so a failure shows the member, the spoiled
            // value and the text the player would read.
            SCOPED_TRACE(member + " = " + spoil.dump() + ": " + text);
            EXPECT_TRUE(namingWhatIsAllowed.count(outcome.refusal.sentence));
            // The refusal must point to the spoiled member itself. Naming another field would send
            // the player to the wrong place even if the sentence were well formed.
            EXPECT_EQ(outcome.refusal.field, footer::fieldName(member));
            EXPECT_EQ(text.find("<missing"), std::string::npos);
            // The quotes around the name make this a match of the whole name, so a short name is
            // not found by chance inside a longer one.
            EXPECT_NE(outcome.detail.find("\"" + member + "\""), std::string::npos)
                << "the record is refused at the spoiled member";
        }
    }
    // With eight spoils for each member, this bound asks for more than one refusal per member on
    // average. The cast avoids comparing a signed count with an unsigned size.
    EXPECT_GT(refused, int(valid.size())) << "nearly every member refuses most spoils";
}

}  // namespace
