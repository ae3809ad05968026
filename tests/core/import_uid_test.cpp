// The import dialog's decisions: the import button's countdown, the request it may send, what a
// reply does to the dialog's state, and the review prompt's date rule.
#include "core/components/import/import_uid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/util/asset_store.h"

using import_uid::Countdown;
using import_uid::ImportSession;
using import_uid::LocalDateTime;
using import_uid::ReplyOutcome;

namespace {

// A file that cannot be opened gives an empty string and no failure here, so a wrong path shows up
// only in the checks of the test that uses the text. Binary mode keeps the bytes as they are on
// disk, without line-end translation.
std::string readFixture(const std::string& relative) {
    std::ifstream in(std::string(SULDANE_SOURCE_DIR) + "/tests/fixtures/" + relative,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text that does not parse marks the test as failed and names the text, then the test goes on
// with a default LocalDateTime. An ASSERT cannot be used here, because it returns without a value
// and this function has to return one.
LocalDateTime at(const char* text) {
    const auto parsed = import_uid::parseLocalDateTime(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(LocalDateTime{});
}

}  // namespace

TEST(ImportCountdown, CountsDownToZeroThenEndsItsTickAndGrowsBack) {
    Countdown countdown;
    EXPECT_EQ(countdown.state(), Countdown::State::idle);
    EXPECT_FALSE(countdown.ticking());

    countdown.start(100);
    EXPECT_EQ(countdown.state(), Countdown::State::busy);
    EXPECT_TRUE(countdown.collapsed());
    // The value before the first tick is kept too, so after 100 ticks the list holds 101 entries:
    // shown[0] is 100, shown[1] is 99 and shown[100] is 0.
    std::vector<int> shown{countdown.secondsLeft()};
    for (int i = 0; i < 100; ++i) {
        countdown.tick();
        shown.push_back(countdown.secondsLeft());
    }
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown[1], 99);
    EXPECT_EQ(shown.back(), 0);
    // At 0 the button starts growing back, but the tick runs one more time to end itself.
    EXPECT_FALSE(countdown.collapsed());
    EXPECT_TRUE(countdown.ticking());
    countdown.tick();
    EXPECT_FALSE(countdown.ticking());
    EXPECT_EQ(countdown.secondsLeft(), 0);
    // The end of the tick does not free the button. The state stays busy until grownBack() reports
    // that the growing back is over, so a countdown from 100 takes 101 ticks and then that call to
    // become idle.
    EXPECT_EQ(countdown.state(), Countdown::State::busy);
    countdown.grownBack();
    EXPECT_EQ(countdown.state(), Countdown::State::idle);
}

TEST(ImportCountdown, StopEndsTheTickAtOnceAndAStartDuringGrowBackKeepsCounting) {
    Countdown countdown;
    countdown.start(100);
    countdown.tick();
    countdown.tick();
    EXPECT_EQ(countdown.secondsLeft(), 98);
    // stop() sets the count to 0 and ends the tick in one step, whereas a countdown that runs out
    // needs one more tick after reaching 0.
    countdown.stop();
    EXPECT_EQ(countdown.secondsLeft(), 0);
    EXPECT_FALSE(countdown.ticking());
    EXPECT_FALSE(countdown.collapsed());
    countdown.tick();  // a late tick changes nothing
    EXPECT_EQ(countdown.secondsLeft(), 0);

    // No grownBack() came after stop(), so the one below still belongs to the earlier run. It must
    // leave the new count alone: busy, 5 seconds left and ticking. If it set the state to idle,
    // the button would look free while a count was running.
    countdown.start(5);  // tapped again before the button had grown back
    countdown.grownBack();
    EXPECT_EQ(countdown.state(), Countdown::State::busy);
    EXPECT_EQ(countdown.secondsLeft(), 5);
    EXPECT_TRUE(countdown.ticking());
}

TEST(ImportRequest, OnlyDigitUidsReachTheAddress) {
    struct Case {
        const char* uid;
        const char* path;  // nullptr: refused
    };
    // A UID here is one to ten plain digits: 1234567890 passes and 12345678901 does not.
    // Characters such as a slash, a dot or a question mark would change the path or start a query.
    // Nothing is trimmed or converted at this stage, so a leading space and full-width digits are
    // refused, although readUidEntry accepts both and turns them into plain digits.
    const Case cases[] = {
        {"800123456", "/api/uid/800123456/"},
        {"1", "/api/uid/1/"},
        {"1234567890", "/api/uid/1234567890/"},
        {"", nullptr},
        {"12345678901", nullptr},
        {"80012345a", nullptr},
        {"../version", nullptr},
        {"1/../../x", nullptr},
        {"123?x=1", nullptr},
        {" 123", nullptr},
        {"１２３", nullptr},  // full-width digits
    };
    for (const Case& c : cases) {
        const auto path = import_uid::showcaseRequestPath(c.uid);
        if (c.path == nullptr) {
            EXPECT_FALSE(path.has_value()) << c.uid;
        } else {
            EXPECT_EQ(path.value_or("<refused>"), c.path) << c.uid;
        }
    }
}

// What the UID field takes of typed or pasted text: a UID where the text clearly is one, and a
// reason for anything else, which is never cut to fit.
TEST(ImportUidEntry, ClearUidsAreTakenAndEverythingElseRefusedWithAReason) {
    using Refusal = import_uid::UidEntry::Refusal;
    // Empty digits have two meanings, told apart by the refusal: with none the field is merely
    // blank, with any other value the text was turned down. A refused text never gives partial
    // digits.
    struct Case {
        std::string text;
        std::string digits;
        Refusal refusal;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows it:
    // without the break, the last escape of the wide space would swallow the 800123456 after it.
    // Full-width digits are three bytes each, from EF BC 90 for 0 to EF BC 99 for 9, so a last
    // byte of 98 reads as 8.
    const Case cases[] = {
        {"800123456", "800123456", Refusal::none},
        {"", "", Refusal::none},
        {" 800123456 ", "800123456", Refusal::none},
        {"\t800123456\r\n", "800123456", Refusal::none},
        {"\xE3\x80\x80"
         "800123456"
         "\xC2\xA0",
         "800123456", Refusal::none},  // wide spaces
        {"\xEF\xBC\x98\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x99", "80019",
         Refusal::none},  // full-width digits
        {"8\xEF\xBC\x90"
         "0",
         "800", Refusal::none},  // mixed widths
        {"1234567890", "1234567890", Refusal::none},
        {"12345678901", "", Refusal::tooLong},
        {std::string(10000, '7'), "", Refusal::tooLong},
        {" " + std::string(11, '1') + " ", "", Refusal::tooLong},
        {"   ", "", Refusal::none},
        {"12 34", "", Refusal::notDigits},
        {"12a3b", "", Refusal::notDigits},
        {"../x/9", "", Refusal::notDigits},
        {"-800123456", "", Refusal::notDigits},
        {"UID: 800123456", "", Refusal::notDigits},
        {"\xEF\xBC\xA1", "", Refusal::notDigits},  // full-width A
        {"\xEF\xBC\x8F", "", Refusal::notDigits},  // full-width solidus, just before zero
        {"\xEF\xBC", "", Refusal::notDigits},      // a cut character
        {"\xD9\xA3", "", Refusal::notDigits},      // an Arabic-Indic three
        {std::string(10000, '7') + "x", "", Refusal::notDigits},
    };
    for (const Case& c : cases) {
        // Only the first 40 bytes go into the trace, so that a failure in a case of 10000
        // characters stays readable.
        SCOPED_TRACE(c.text.substr(0, 40));
        // White space is dropped at the ends only, so "12 34" is refused. A wrong character
        // outranks excess length: 10000 sevens are tooLong, but the same text with an x at its end
        // is notDigits. The reader therefore cannot settle on tooLong at the eleventh digit and
        // must look at the rest.
        const import_uid::UidEntry entry = import_uid::readUidEntry(c.text);
        EXPECT_EQ(entry.digits, c.digits);
        EXPECT_EQ(entry.refusal, c.refusal);
    }
}

// The parts are joined without any separator, and only the system name comes from the caller.
TEST(ImportRequest, UserAgentJoinsNameVersionAndSystem) {
    EXPECT_EQ(import_uid::showcaseUserAgent("windows"), "Suldane_Damage_Visualizer3.0windows");
    EXPECT_EQ(import_uid::showcaseUserAgent("linux"), "Suldane_Damage_Visualizer3.0linux");
}

TEST(ImportSessionState, OpeningTakesThePendingUidElseOnlyAValidStoredOne) {
    struct Case {
        const char* pending;
        std::optional<std::string> stored;
        const char* shown;
    };
    // A pending text that is not empty wins over the stored UID. A stored value counts only if it
    // is valid as a whole; otherwise the field opens empty instead of showing the usable part, so
    // "80012345x" does not become 80012345.
    const Case cases[] = {
        {"", std::nullopt, ""},        {"", "800123456", "800123456"},
        {"", "80012345x", ""},          // a damaged value never reaches the field
        {"", "../../api/version", ""},  // nor the address
        {"", "12345678901", ""},       {"7001", "800123456", "7001"},  // the field's own text wins
    };
    for (const Case& c : cases) {
        // Each case needs its own session, because opening changes the pending UID. With a shared
        // one, the 800123456 taken from storage in the second case would win over what later cases
        // store.
        ImportSession session;
        session.setPendingUid(c.pending);
        EXPECT_EQ(session.uidForOpening(c.stored), c.shown) << c.pending;
        // uidForOpening() also keeps its answer as the pending UID, so a value taken from storage
        // is from then on treated as the field's own text.
        EXPECT_EQ(session.pendingUid(), c.shown);
    }
}

TEST(ImportSessionState, RepliesReplaceTheCardsOnlyWhenReadable) {
    // The cards come from the character catalog.
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    // The catalog is reached through static functions and so outlives a single test. It is cleared
    // and then loaded again after the asset store is set, so that this test does not depend on
    // what ran before it.
    CharacterManager::resetForTests();
    CharacterManager::init();
    ASSERT_FALSE(CharacterManager::initError().has_value());
    ImportSession session;
    // An empty card list alone does not bring up the hint: it stays hidden until a reply has been
    // listed.
    EXPECT_FALSE(session.showsHint());
    EXPECT_EQ(session.listedUid(), "");

    const ReplyOutcome first =
        session.takeReply("800123456", 200, readFixture("server/showcase/800123456.json"), "");
    EXPECT_EQ(first.kind, ReplyOutcome::Kind::listed);
    EXPECT_TRUE(first.askReview);
    EXPECT_EQ(session.listedUid(), "800123456");
    EXPECT_TRUE(session.showsHint());
    ASSERT_EQ(session.characters().characters.size(), 3u);
    EXPECT_EQ(session.characters().characters[0].avatarId, "10000046");

    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* error;
        ReplyOutcome::Kind kind;
    };
    // The status is judged before the body: the 404 carries a well-formed JSON object and is still
    // an httpError. Status 0 goes with an error text and means that no reply came. With status 200
    // the body decides, and one entry without its id is enough to make the whole reply malformed.
    const Case failures[] = {
        {"not found", 404, R"({"error":"x"})", "", ReplyOutcome::Kind::httpError},
        {"server error", 500, "", "", ReplyOutcome::Kind::httpError},
        {"timeout", 0, "", "no reply within 300 ms", ReplyOutcome::Kind::noReply},
        {"not json", 200, "<html>", "", ReplyOutcome::Kind::malformed},
        {"not an object", 200, "[1,2]", "", ReplyOutcome::Kind::malformed},
        {"list malformed", 200, R"({"avatarInfoList": 5})", "", ReplyOutcome::Kind::malformed},
        {"id missing", 200, R"({"avatarInfoList": [{"propMap": {}}]})", "",
         ReplyOutcome::Kind::malformed},
    };
    // All failures run on the one session that already holds the first showcase, and under another
    // UID, 123. A case that changed the cards or the listed UID would therefore be noticed.
    for (const Case& c : failures) {
        const ReplyOutcome outcome = session.takeReply("123", c.status, c.body, c.error);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_FALSE(outcome.askReview) << c.name;
        EXPECT_EQ(outcome.status, c.status) << c.name;
        // The detail is not checked for an httpError, where the status already tells what
        // happened. The other two kinds must come with a text.
        if (c.kind != ReplyOutcome::Kind::httpError) {
            EXPECT_FALSE(outcome.detail.empty()) << c.name;
        }
        // The earlier cards stay, and still say whose they are.
        ASSERT_EQ(session.characters().characters.size(), 3u) << c.name;
        EXPECT_EQ(session.listedUid(), "800123456") << c.name;
    }
    EXPECT_NE(session.takeReply("123", 0, "", "no reply within 300 ms").detail.find("300 ms"),
              std::string::npos);

    // A second showcase with other characters replaces the first one's cards entirely.
    const ReplyOutcome second =
        session.takeReply("700654321", 200, readFixture("server/showcase/700654321.json"), "");
    ASSERT_EQ(second.kind, ReplyOutcome::Kind::listed);
    EXPECT_EQ(session.listedUid(), "700654321");
    // Without this check an empty list would let the loop below pass with nothing compared.
    ASSERT_FALSE(session.characters().characters.empty());
    for (const auto& card : session.characters().characters) EXPECT_NE(card.avatarId, "10000046");

    // A reply without a list lists nothing, shows the hint and still asks for a review.
    const ReplyOutcome empty = session.takeReply("700000001", 200, R"({"playerInfo": {}})", "");
    // A missing avatarInfoList is a valid, empty showcase, while one of the wrong type, like the 5
    // above, is malformed. The empty reply still replaces the earlier cards and the listed UID.
    EXPECT_EQ(empty.kind, ReplyOutcome::Kind::listed);
    EXPECT_TRUE(empty.askReview);
    EXPECT_TRUE(session.characters().characters.empty());
    EXPECT_TRUE(session.showsHint());
    EXPECT_EQ(session.listedUid(), "700000001");
}

TEST(ImportReview, DateTextsRoundTripAndBadOnesAreRefused) {
    // Six fraction digits are read but three are written. The date also shows that the leap day of
    // 2024 is accepted.
    EXPECT_EQ(import_uid::formatLocalDateTime(at("2024-02-29T13:05:09.123456")),
              "2024-02-29T13:05:09.123");
    EXPECT_EQ(import_uid::formatLocalDateTime(at("2000-01-01")), "2000-01-01T00:00:00.000");
    // A space may stand in for the T, and seconds that are left out count as zero.
    EXPECT_EQ(at("2023-05-01 10:20"), at("2023-05-01T10:20:00.000"));
    // Values out of range are refused, not carried over: 2023-02-30 does not become a day in
    // March, and 24:00 is not the next midnight. A fraction needs at least one digit after its
    // point and nothing but digits.
    for (const char* bad :
         {"", "2023", "2023-02-30", "2023-13-01", "2023-05-01X10:00", "2023-05-01T24:00",
          "2023-05-01T10:00:61", "2023-05-01T10:00:00.", "2023-05-01T10:00:00.12a", "yesterday"}) {
        EXPECT_FALSE(import_uid::parseLocalDateTime(bad).has_value()) << bad;
    }
}

TEST(ImportReview, AskedOnlyAfterAWholeYearOfDays) {
    // A fixed present keeps the cases independent of the clock. From 2024-06-15 to this day is
    // exactly 365 days, because the leap day of 2024 lies before that span.
    const LocalDateTime now = at("2025-06-15T12:00:00.000");
    struct Case {
        std::optional<std::string> stored;
        bool due;
    };
    // The elapsed time must reach 365 full days, counted to the millisecond. A stored time of
    // 12:00:00.001 leaves 364 days and 23:59:59.999, so nothing is due yet. A date without a time
    // means midnight, which puts 2024-06-16 at 364 and a half days. A future date gives a negative
    // span and is not due.
    const Case cases[] = {
        {std::nullopt, true},                // never asked: counts from 2000-01-01
        {"2024-06-16T12:00:00.000", false},  // exactly 364 days ago
        {"2024-06-15T12:00:00.001", false},  // a millisecond short of 365 days
        {"2024-06-15T12:00:00.000", true},   // exactly 365 days ago
        {"2024-06-14T23:59:59.999", true},
        {"2025-06-15T11:00:00.000", false},  // today
        {"2026-01-01T00:00:00.000", false},  // a date in the future
        {"garbage", true},                   // unreadable counts as never asked
        {"2024-06-16", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(import_uid::reviewDue(c.stored, now), c.due) << c.stored.value_or("<absent>");
    }
}
