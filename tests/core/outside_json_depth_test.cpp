// Every reader of outside text refuses JSON nested deeper than the guard allows before it parses,
// also where the deep part sits in a member the reader would otherwise pass over.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/components/community/saved_builds.h"
#include "core/components/community/shared_builds.h"
#include "core/components/footer/footer_model.h"
#include "core/components/footer/record_refusal.h"
#include "core/components/home/home_start.h"
#include "core/components/quick_actions/artifact_score.h"
#include "core/formula/helper.h"
#include "core/program.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/json_depth.h"
#include "support/pass_fixture.h"

namespace {

// `object` (JSON object text) with one more member, arrays `depth` deep.
std::string withDeepMember(const std::string& object, std::size_t depth) {
    // The last closing brace ends the outermost object, so the new member lands at the top level
    // and not in a nested object.
    const std::size_t end = object.rfind('}');
    // The leading comma needs at least one member before it, so `object` must not be empty. A
    // depth of 2 turns {"a": 1} into {"a": 1, "extra": [[]]}.
    return object.substr(0, end) + ", \"extra\": " + std::string(depth, '[') +
           std::string(depth, ']') + object.substr(end);
}

// One record serves three readers: the stored build, the saved build and the buildinfo of a shared
// build.
const std::string kRecord =
    R"({"character": "10000037", "Constellation": 2, "weapon": "15502", "weaponref": 3,
        "artifactAselect": "blizzard", "artifactBselect": "", "level": 90})";

// Whether the reader took the text; each reader takes the text without its deep member.
struct Reader {
    const char* name;
    std::string text;
    // Reduces the readers' different ways of failing, such as a result kind, an empty optional or
    // an exception, to one yes or no.
    std::function<bool(const std::string&)> takes;
};

TEST(OutsideJsonDepth, EveryReaderRefusesTextNestedTooDeeply) {
    const Reader readers[] = {
        {"stored build", kRecord,
         [](const std::string& text) {
             return home::planRestore(text).kind == home::RestorePlan::Kind::saved;
         }},
        {"version reply", R"({"data": {"attributes": {"version": "3.1"}}})",
         [](const std::string& text) { return home::checkVersion(200, text).ok; }},
        {"notices reply",
         R"({"data": {"attributes": {"emergencyen": "Maintenance", "historyen": "Text"}}})",
         [](const std::string& text) {
             return home::pickNotices(text, home::NoticeLanguage::english).has_value();
         }},
        {"score reply",
         R"({"allpt": 1, "stat1pt": 2, "stat2pt": 3, "stat3pt": 4, "stat4pt": 5, "stat5pt": 6,
             "result": "B"})",
         [](const std::string& text) { return artifact_score::readScoreReply(200, text).ok(); }},
        {"share reply", R"({"data": {"id": "7"}})",
         [](const std::string& text) { return footer::parseShareReply(text).id.has_value(); }},
        {"saved build", kRecord,
         [](const std::string& text) {
             // Only the format error counts as a refusal; any other exception escapes and fails
             // the test.
             try {
                 community::SBuild::initItem(text);
                 return true;
             } catch (const community::CommunityFormatError&) {
                 return false;
             }
         }},
        // The shared build's record arrives as a string inside a reply the guard has passed.
        {"shared build's buildinfo", kRecord,
         [](const std::string& text) {
             // The record is a string value here, and brackets inside strings do not count towards
             // the depth of the reply around them. The reader therefore has to check this text
             // itself before parsing it.
             const nlohmann::json item = {
                 {"id", 42},
                 {"attributes",
                  {{"character", "10000037"}, {"buildinfo", text}, {"official", false}}}};
             try {
                 community::DBuild::initItem(item);
                 return true;
             } catch (const community::CommunityFormatError&) {
                 return false;
             }
         }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        // Shows first that the plain text is accepted; otherwise a reader that refuses everything
        // would pass the refusals below.
        ASSERT_TRUE(reader.takes(reader.text));
        // A shallow extra member is accepted, so the later refusals come from the depth and not
        // from an unknown member.
        EXPECT_TRUE(reader.takes(withDeepMember(reader.text, 3)));
        // The outer object is one level more.
        EXPECT_TRUE(reader.takes(withDeepMember(reader.text, util::kMaxJsonDepth - 1)));
        // One array more than the accepted case above: the object and kMaxJsonDepth arrays make
        // kMaxJsonDepth + 1 levels, the first depth over the limit.
        EXPECT_FALSE(reader.takes(withDeepMember(reader.text, util::kMaxJsonDepth)));
        EXPECT_FALSE(reader.takes(withDeepMember(reader.text, 100000)));
    }
}

class PastedDeepRecord : public test_support::FreshVariables {
  protected:
    void SetUp() override {
        // The base set-up runs first, as an override would otherwise replace it; the catalogs are
        // added after it.
        FreshVariables::SetUp();
        test_support::usePackagedCatalogs();
    }
};

TEST_F(PastedDeepRecord, IsNotARecordAndChangesNothing) {
    GlobalState& gs = program::state();
    BuildInputs inputs;
    // This text has two uses: it is the valid record that gets a deep member, and the snapshot
    // that the state is compared with after each refusal.
    const std::string valid = helper::exportdata(gs, variables).dump();
    // Without the deep member the record must apply, which ties the refusals below to the depth
    // alone.
    ASSERT_EQ(footer::pasteRecord(valid, gs, variables, inputs).result,
              footer::PasteResult::applied);
    // The casts give both list elements the same type, which a braced list in a range-for needs.
    for (std::size_t depth : {std::size_t(util::kMaxJsonDepth), std::size_t(100000)}) {
        SCOPED_TRACE(depth);
        const footer::PasteOutcome outcome =
            footer::pasteRecord(withDeepMember(valid, depth), gs, variables, inputs);
        ASSERT_EQ(outcome.result, footer::PasteResult::error);
        EXPECT_EQ(outcome.refusal.sentence, footer::notARecord().sentence);
        // Exporting again compares everything a record holds, so a paste that was applied in part
        // before the refusal would show.
        EXPECT_EQ(helper::exportdata(gs, variables).dump(), valid);
    }
}

}  // namespace
