// A refused build record as the player reads it: one sentence in the player's language that names
// the refused field in the words of the panels, never the reader's account of the member.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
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
#include "support/pass_fixture.h"

namespace {

l10n::TranslationTable languageFile(const std::string& code) {
    std::ifstream file(std::string(SULDANE_SOURCE_DIR) + "/langs/" + code + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return l10n::TranslationTable::fromJson(text.str());
}

class RefusedRecord : public test_support::FreshVariables {
  protected:
    void SetUp() override {
        FreshVariables::SetUp();
        test_support::usePackagedCatalogs();
    }
};

TEST_F(RefusedRecord, TheSentenceNamesTheFieldInThePlayersLanguage) {
    const l10n::TranslationTable english = languageFile("en");
    const l10n::TranslationTable chinese = languageFile("zh");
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
        {"level not a stop", [](nlohmann::json& r) { r["level"] = 85; },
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
        // The reader's account, in the program's own terms, is what the log gets.
        EXPECT_NE(outcome.detail.find("build record"), std::string::npos) << c.name;
    }
}

}  // namespace
