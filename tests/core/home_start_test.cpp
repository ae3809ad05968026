// The home page's start-up decisions: autosave timing, restore plans, the guard of a saved build
// that could not be restored, the version check, the notices and the deep links.
#include <gtest/gtest.h>

#include <vector>

#include "core/components/home/home_start.h"
#include "core/state/variables.h"

using namespace std::chrono_literals;
using home::Millis;

// The first write comes at 15 seconds and the later ones 5 seconds apart, so the default delay
// before the period begins is 10 seconds. The step to 14999 ms pins the first write to the
// millisecond.
TEST(HomeAutosave, FirstWriteAfterDelayPlusPeriodThenEveryPeriod) {
    home::ManualTimers timers;
    std::vector<Millis> writes;
    home::startAutosave(timers, {}, [&] { writes.push_back(timers.now()); });
    timers.advance(14999ms);
    EXPECT_TRUE(writes.empty());
    timers.advance(1ms);
    ASSERT_EQ(writes, std::vector<Millis>{15000ms});
    // One long step has to run three writes. Each sees its own due time in now(), 20000, 25000 and
    // 30000, and not the end of the step.
    timers.advance(15000ms);
    EXPECT_EQ(writes, (std::vector<Millis>{15000ms, 20000ms, 25000ms, 30000ms}));
}

// The tasks are registered out of order on purpose. Up to 6 ms the one-shots fall due at 1 and 4
// and the repeating task at 3 and 6, which gives 1, 3, 4, 3. A task due exactly at the end of the
// step still runs.
TEST(HomeAutosave, ManualTimersRunDueTasksInTimeOrder) {
    home::ManualTimers timers;
    std::vector<int> order;
    timers.every(3ms, [&] { order.push_back(3); });
    timers.singleShot(4ms, [&] { order.push_back(4); });
    timers.singleShot(1ms, [&] { order.push_back(1); });
    timers.advance(6ms);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 3}));
    EXPECT_EQ(timers.now(), 6ms);
}

TEST(HomeRestorePlan, TextsThatAreNoBuildMeanDefaults) {
    // None of these begins with an opening brace, and that decides: even a complete object after
    // one space means defaults. Such texts are not reported as broken, which is kept for texts
    // that begin like a build and then fail.
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>{}, std::optional<std::string>{"999"},
          std::optional<std::string>{""}, std::optional<std::string>{" {\"character\":\"x\"}"},
          std::optional<std::string>{"[1]"}}) {
        SCOPED_TRACE(stored.value_or("(absent)"));
        EXPECT_EQ(home::planRestore(stored).kind, home::RestorePlan::Kind::defaults);
    }
}

TEST(HomeRestorePlan, SavedBuildNamesCharacterAndWeapon) {
    const auto plan =
        home::planRestore(std::string(R"({"character":"ganyu","weapon":"amos","level":90})"));
    ASSERT_EQ(plan.kind, home::RestorePlan::Kind::saved);
    EXPECT_EQ(plan.character, "ganyu");
    EXPECT_EQ(plan.weapon, "amos");
    // The plan carries the whole parsed record, so members beyond the two names, such as level,
    // are still there for the restore.
    EXPECT_EQ(plan.record.at("level"), 90);
}

TEST(HomeRestorePlan, BrokenBuildsSayWhy) {
    struct Case {
        const char* text;
        const char* problemPart;
    };
    // The character has to be a string, so the number 10000037 is refused just like a missing
    // member. The expected parts keep their quotation marks, which makes sure that the message
    // names the member at fault.
    for (const Case& c :
         {Case{"{not json", "not JSON"}, Case{R"({"weapon":"amos"})", "\"character\""},
          Case{R"({"character":10000037,"weapon":"amos"})", "\"character\""},
          Case{R"({"character":"ganyu"})", "\"weapon\""}}) {
        SCOPED_TRACE(c.text);
        const auto plan = home::planRestore(std::string(c.text));
        EXPECT_EQ(plan.kind, home::RestorePlan::Kind::broken);
        EXPECT_NE(plan.problem.find(c.problemPart), std::string::npos) << plan.problem;
    }
}

TEST(HomeSavedBuildGuard, ProtectsUntilRestoreOrUserChangeAndTellsOnce) {
    home::SavedBuildGuard guard;
    EXPECT_TRUE(guard.mayWrite());
    // The return value says whether to tell the user, and the call also closes the guard. While
    // mayWrite is false, the saved text that could not be read must not be overwritten with
    // defaults.
    EXPECT_TRUE(guard.restoreFailed());
    EXPECT_FALSE(guard.mayWrite());
    EXPECT_FALSE(guard.restoreFailed()) << "the user is told only once";
    // A change by the user opens the guard again, because from then on there is a new build worth
    // saving.
    guard.buildChanged();
    EXPECT_TRUE(guard.mayWrite());

    home::SavedBuildGuard restored;
    restored.restoreFailed();
    // The other way to open the guard: a later restore that works, with no change by the user.
    restored.restoreSucceeded();
    EXPECT_TRUE(restored.mayWrite());
}

TEST(HomeVersion, DecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The whole text has to be one plain decimal number, with spaces around it and a leading plus
    // allowed. The words nan and inf are listed because common library parsers accept them as
    // numbers, and nan would make every later comparison false.
    for (const Case& c : {Case{"3.1", 3.1}, Case{" 3.0 ", 3.0}, Case{"4", 4.0}, Case{"+2.5", 2.5},
                          Case{"3.0.1", {}}, Case{"", {}}, Case{"v3", {}}, Case{"nan", {}},
                          Case{"inf", {}}, Case{"3.1b", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(home::parseDecimalVersion(c.text), c.value);
    }
}

TEST(HomeVersion, ReplyChecks) {
    // Wraps a version in the nested reply; the text goes in unescaped, so it must not contain
    // quotes or backslashes.
    const auto body = [](const char* version) {
        return std::string(R"({"data":{"attributes":{"version":")") + version + "\"}}}";
    };
    struct Case {
        int status;
        std::string body;
        bool ok;
        std::string version;
        bool newer;
    };
    // The comparison is numeric and strict against 3.0: 3.1 is newer, 3.0 and 2.9 are not. The
    // version is kept as received, spaces included. With status 500 the body is not used even
    // though it holds a good version, and a version given as a JSON number is a failure, since a
    // string is expected.
    for (const Case& c :
         {Case{200, body("3.1"), true, "3.1", true}, Case{200, body("3.0"), true, "3.0", false},
          Case{200, body("2.9"), true, "2.9", false}, Case{200, body(" 3.1 "), true, " 3.1 ", true},
          // A version that cannot be compared is a failed check, its text kept for the log.
          Case{200, body("3.0.1"), false, "3.0.1", false},
          Case{200, body("v3.1"), false, "v3.1", false},
          Case{200, body("3.1beta"), false, "3.1beta", false},
          Case{200, body(""), false, "", false}, Case{500, body("3.1"), false, "", false},
          Case{200, "not json", false, "", false},
          Case{200, R"({"data":{"attributes":{"version":3.1}}})", false, "", false},
          Case{200, R"({"data":[]})", false, "", false}}) {
        SCOPED_TRACE(c.body);
        const auto check = home::checkVersion(c.status, c.body);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.serverVersion, c.version);
        EXPECT_EQ(check.newVersion, c.newer);
        // Only failures are required to explain themselves; nothing is demanded of problem after a
        // good check.
        if (!c.ok) {
            EXPECT_FALSE(check.problem.empty());
        }
    }
}

// What the drawer's website entry reads from: only a version that is a decimal number is a
// checked version; any other text leaves the check failed and the earlier version in place.
TEST(HomeVersion, AVersionThatIsNoDecimalNumberIsAFailedCheck) {
    struct Case {
        const char* version;
        bool checked;
        const char* stored;
        bool newer;
    };
    for (const Case& c : {Case{"3.1", true, "3.1", true}, Case{"3.0", true, "3.0", false},
                          Case{"3.0.1", false, "3.0", false}, Case{"3.1.0", false, "3.0", false},
                          Case{"latest", false, "3.0", false}, Case{"", false, "3.0", false}}) {
        SCOPED_TRACE(c.version);
        // New variables for each case, so the 3.0 expected after a failed check is their starting
        // value and not a leftover from the case before.
        Variables vars;
        home::applyVersion(
            home::checkVersion(
                200, std::string(R"({"data":{"attributes":{"version":")") + c.version + "\"}}}"),
            vars);
        EXPECT_EQ(vars.versionchecked, c.checked);
        EXPECT_EQ(vars.versioncheckfailed, !c.checked);
        EXPECT_EQ(vars.serverversion, c.stored);
        EXPECT_EQ(vars.newversion, c.newer);
    }
}

TEST(HomeVersion, AppliedToVariablesOnlyWhenTheReplyGaveAVersion) {
    Variables vars;
    EXPECT_FALSE(vars.versionchecked);
    EXPECT_FALSE(vars.versioncheckfailed);
    // Before the first reply neither flag is set, so three conditions can be told apart: not
    // checked yet, failed and checked.
    home::applyVersion(home::checkVersion(503, ""), vars);
    EXPECT_FALSE(vars.versionchecked);
    EXPECT_TRUE(vars.versioncheckfailed) << "a failed check is never taken for the latest version";
    home::applyVersion(home::checkVersion(200, R"({"data":{"attributes":{"version":"3.1"}}})"),
                       vars);
    EXPECT_TRUE(vars.versionchecked);
    EXPECT_FALSE(vars.versioncheckfailed);
    EXPECT_EQ(vars.serverversion, "3.1");
    EXPECT_TRUE(vars.newversion);
    // A failure after a success keeps the version and the newer mark already known, so losing the
    // connection does not hide an update that was found.
    home::applyVersion(home::checkVersion(503, ""), vars);
    EXPECT_EQ(vars.serverversion, "3.1");
    EXPECT_TRUE(vars.newversion);
    // A later good reply does replace both, even when it takes the newer mark back.
    home::applyVersion(home::checkVersion(200, R"({"data":{"attributes":{"version":"3.0"}}})"),
                       vars);
    EXPECT_EQ(vars.serverversion, "3.0");
    EXPECT_FALSE(vars.newversion);
}

TEST(HomeNotices, LanguageByTheTranslationOfStar) {
    EXPECT_EQ(home::noticeLanguageFor("星级"), home::NoticeLanguage::chinese);
    EXPECT_EQ(home::noticeLanguageFor("Star"), home::NoticeLanguage::english);
    EXPECT_EQ(home::noticeLanguageFor("スター"), home::NoticeLanguage::japanese);
    // A translation that is none of the three known words gives no language instead of falling
    // back to one of them.
    EXPECT_EQ(home::noticeLanguageFor("Stern"), std::nullopt);
}

TEST(HomeNotices, EachLanguagePicksItsOwnMembers) {
    const std::string body = R"({"data":{"attributes":{
        "emergencycn":"维护","historycn":"中文正文",
        "emergencyen":"Maintenance","historyen":"English text",
        "emergencyjp":"メンテ","historyjp":"日本語本文"}}})";
    struct Case {
        home::NoticeLanguage language;
        const char* headline;
        const char* text;
    };
    // The texts differ in all three languages, so a mixed-up member name cannot pass unnoticed.
    // The emergency member becomes the headline and the history member the text.
    for (const Case& c : {Case{home::NoticeLanguage::chinese, "维护", "中文正文"},
                          Case{home::NoticeLanguage::english, "Maintenance", "English text"},
                          Case{home::NoticeLanguage::japanese, "メンテ", "日本語本文"}}) {
        SCOPED_TRACE(c.headline);
        const auto notices = home::pickNotices(body, c.language);
        ASSERT_TRUE(notices.has_value());
        EXPECT_EQ(notices->headline, c.headline);
        EXPECT_EQ(notices->text, c.text);
        Variables vars;
        home::applyNotices(*notices, vars);
        EXPECT_EQ(vars.emergencynotice, c.headline);
        EXPECT_EQ(vars.historynotice, c.text);
    }
}

TEST(HomeNotices, UnusableRepliesGiveNothing) {
    // Both members of the language must be present as strings. A missing history text or a null
    // headline discards the whole reply, so a half-filled notice is never handed on.
    for (const char* body :
         {"", "<html>", R"({"data":{}})", R"({"data":{"attributes":{"emergencyen":"x"}}})",
          R"({"data":{"attributes":{"emergencyen":null,"historyen":"x"}}})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(home::pickNotices(body, home::NoticeLanguage::english).has_value());
    }
}

TEST(HomeDeepLinks, LinkKinds) {
    using Action = home::DeepLink::Action;
    struct Case {
        const char* link;
        Action action;
        const char* uid;
    };
    // Scheme, host, path and parameter name match in any letter case. Other parameters and the
    // part after # are skipped for an import, while the widget link allows no query at all. The
    // uid is decoded before it is checked: %38%31 becomes 81 and passes, but 1%2F2 becomes 1/2 and
    // fails. Only digits are accepted, nine of them pass and eleven are too many, and a malformed
    // escape such as %zz refuses the link.
    for (const Case& c : {
             Case{"zoradudurer://widget/open", Action::openWidgetPage, ""},
             Case{"ZoraDudurer://Widget/OPEN", Action::openWidgetPage, ""},
             Case{"zoradudurer://widget/open?x=1", Action::none, ""},
             Case{"harrowworks://app/import?uid=812345678", Action::importUid, "812345678"},
             Case{"HarrowWorks://App/Import?lang=en&UID=700000001#top", Action::importUid,
                  "700000001"},
             Case{"harrowworks://app/import?uid=%38%31", Action::importUid, "81"},
             Case{"harrowworks://app/import?uid=", Action::none, ""},
             Case{"harrowworks://app/import", Action::none, ""},
             Case{"harrowworks://app/import?uid=12ab", Action::none, ""},
             Case{"harrowworks://app/import?uid=1/../../x", Action::none, ""},
             Case{"harrowworks://app/import?uid=1%2F2", Action::none, ""},
             Case{"harrowworks://app/import?uid=12345678901", Action::none, ""},
             Case{"harrowworks://app/import?uid=%zz", Action::none, ""},
             Case{"https://example.org/?uid=812345678", Action::none, ""},
             Case{"", Action::none, ""},
         }) {
        SCOPED_TRACE(c.link);
        const auto link = home::parseDeepLink(c.link);
        EXPECT_EQ(link.action, c.action);
        // Refused links must also leave uid empty, so no part of a bad value reaches a caller that
        // looks only at this field.
        EXPECT_EQ(link.uid, c.uid);
    }
}
