// A refused build record as the player reads it: one sentence in the player's language that names
// the refused field in the words of the panels, never the reader's account of the member.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

class RefusedRecord : public test_support::FreshVariables {
  protected:
    void SetUp() override {
        FreshVariables::SetUp();
        test_support::usePackagedCatalogs();
    }
};

TEST_F(RefusedRecord, TheSentenceNamesTheFieldInThePlayersLanguage) {
    const l10n::TranslationTable english = test_support::translationTable("en");
    const l10n::TranslationTable chinese = test_support::translationTable("zh");
    const l10n::TranslationTable japanese = test_support::translationTable("ja");
    const auto in = [](const l10n::TranslationTable& table) {
        return [&table](const std::string& key) {
            const std::string* text = table.find(key);
            return text ? *text : "<missing " + key + ">";
        };
    };
    GlobalState& gs = program::state();
    BuildInputs inputs;
    const nlohmann::json valid = helper::exportdata(gs, variables);
    const struct {
        const char* name;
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
             r[build_record::subStatValueKey(ArtifactType::flower, ArtifactAttr::crPercent)] = 99.5;
         },
         "The build record's Flower Critical Rate% must be from 0 to 46.8, so nothing was changed",
         "该配置记录中的生之花 暴击率%必须在0到46.8之间，因此没有做任何更改"},
        {"level not a number", [](nlohmann::json& r) { r["level"] = "high"; },
         "The build record's Character level cannot be used here, so nothing was changed",
         "该配置记录中的角色等级无法使用，因此没有做任何更改"},
        {"flower star missing", [](nlohmann::json& r) { r.erase("fstar"); },
         "The build record lacks the Flower Star, so nothing was changed",
         "该配置记录缺少生之花 星级，因此没有做任何更改"},
        {"sub-stat switch not a switch",
         [](nlohmann::json& r) {
             r[build_record::subStatOnKey(ArtifactType::goblet, ArtifactAttr::crPercent)] = 1;
         },
         "The build record's Goblet Critical Rate% cannot be used here, so nothing was changed",
         "该配置记录中的空之杯 暴击率%无法使用，因此没有做任何更改"},
        {"unknown set", [](nlohmann::json& r) { r["artifactBselect"] = "nosuchset"; },
         "The build record's Artifact set B cannot be used here, so nothing was changed",
         "该配置记录中的圣遗物套装B无法使用，因此没有做任何更改"},
        {"team buff switch", [](nlohmann::json& r) { r["bennetqOn"] = "yes"; },
         "The build record's Usual Buffs cannot be used here, so nothing was changed",
         "该配置记录中的常用增益无法使用，因此没有做任何更改"},
        {"manual adjustment switch", [](nlohmann::json& r) { r["manualatkpercentOn"] = 2; },
         "The build record's Bonus atk% cannot be used here, so nothing was changed",
         "该配置记录中的额外攻击力%无法使用，因此没有做任何更改"},
        {"enemy type", [](nlohmann::json& r) { r["enemytype"] = 151; },
         "The build record's Enemytype cannot be used here, so nothing was changed",
         "该配置记录中的敌人类型无法使用，因此没有做任何更改"},
        {"no object", [](nlohmann::json& r) { r = nlohmann::json::array({1}); },
         "The copied text is not a build record", "复制的文本不是配置记录"},
    };
    for (const auto& c : cases) {
        nlohmann::json record = valid;
        c.spoil(record);
        const footer::PasteOutcome outcome =
            footer::pasteRecord(record.dump(), gs, variables, inputs);
        ASSERT_EQ(outcome.result, footer::PasteResult::error) << c.name;
        EXPECT_EQ(footer::refusalText(outcome.refusal, in(english)), c.english) << c.name;
        EXPECT_EQ(footer::refusalText(outcome.refusal, in(chinese)), c.chinese) << c.name;
        EXPECT_EQ(footer::refusalText(outcome.refusal, in(japanese)).find("<missing"),
                  std::string::npos)
            << c.name;
        // The reader's account, in the program's own terms, is what the log gets.
        EXPECT_NE(outcome.detail.find("build record"), std::string::npos) << c.name;
    }
}

}  // namespace
