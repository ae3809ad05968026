/*
 * Runs messages through the logger and compares the finished lines as whole strings, which is
 * possible because the tests hold both the output and the clock. A message passes the filter
 * first, and only then is it stamped, printed with its level, and handed to the output as one
 * line. The quoting tests cover the two text helpers on their own: one escapes characters that
 * could break or reorder a line, the other cuts long text to a byte limit. The last test joins
 * both halves by logging such characters through a real logger.
 */
#include "core/logging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// std::tm counts years from 1900 and months from 0, so 2024-03 is stored as 124 and 2. The braces
// zero the fields not set here, such as the weekday.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A logger with the program's filter and printer whose lines and clock the test holds.
struct CapturedLogger {
    logging::Logger logger;
    std::vector<std::string> lines;
    std::tm now = at(2024, 3, 7, 9, 5, 7);

    // Both callbacks capture `this`, so the object has to stay where it was built: a copy would
    // still write to the lines of the first one and read its clock.
    CapturedLogger() {
        logger.setOutput([this](const std::string& line) { lines.push_back(line); });
        logger.setClock([this] { return now; });
    }
};

}  // namespace

TEST(CustomLogPrinter, PadsEveryFieldAfterTheYearToTwoDigits) {
    struct Case {
        std::tm time;
        logging::Level level;
        const char* expected;
    };
    const Case cases[] = {
        {at(2024, 3, 7, 9, 5, 7), logging::Level::info, "2024-03-07 09:05:07\t[INFO]\tloaded"},
        {at(2023, 12, 31, 23, 59, 59), logging::Level::error,
         "2023-12-31 23:59:59\t[ERROR]\tloaded"},
        {at(2025, 2, 1, 0, 0, 42), logging::Level::info, "2025-02-01 00:00:42\t[INFO]\tloaded"},
    };
    // One printer serves all cases, so a field left over from an earlier line would show up in the
    // next.
    logging::CustomLogPrinter printer;
    for (const Case& c : cases) {
        EXPECT_EQ(printer.log({c.level, "loaded", c.time}), std::vector<std::string>{c.expected});
    }
}

TEST(Logger, WritesInfoAndErrorButDropsDebug) {
    CapturedLogger log;
    log.logger.debug("details");
    log.logger.info("loaded");
    log.logger.error(std::runtime_error("load characters exception: broken"));
    log.logger.info(42);
    // An exception is written by its what() text and a number by its digits. The debug message
    // leaves no line at all, not an empty one.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "2024-03-07 09:05:07\t[INFO]\tloaded",
                             "2024-03-07 09:05:07\t[ERROR]\tload characters exception: broken",
                             "2024-03-07 09:05:07\t[INFO]\t42",
                         }));
}

TEST(Logger, FilterIsReplaceable) {
    CapturedLogger log;
    log.logger.setFilter(std::make_unique<logging::DevelopmentFilter>(logging::Level::debug));
    log.logger.debug("details");
    // Stops the test here when nothing was written, since lines[0] of an empty vector is
    // undefined.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "2024-03-07 09:05:07\t[DEBUG]\tdetails");
}

TEST(Logger, ALevelTheFilterDropsIsNeitherStampedNorWorthBuilding) {
    CapturedLogger log;
    int clockReads = 0;
    // Replaces the fixture's clock with one that counts its reads, so a stamp taken for a dropped
    // message would be noticed.
    log.logger.setClock([&] {
        ++clockReads;
        return log.now;
    });
    EXPECT_FALSE(log.logger.enabled(logging::Level::debug));
    EXPECT_TRUE(log.logger.enabled(logging::Level::info));
    log.logger.debug("details");
    EXPECT_EQ(clockReads, 0);
    log.logger.info("loaded");
    EXPECT_EQ(clockReads, 1);
    log.logger.setFilter(std::make_unique<logging::DevelopmentFilter>(logging::Level::debug));
    EXPECT_TRUE(log.logger.enabled(logging::Level::debug));
}

TEST(DebugConsole, LinesGoToTheInstalledSinkNotTheLog) {
    std::vector<std::string> seen;
    logging::setDebugSink([&](const std::string& line) { seen.push_back(line); });
    logging::debugPrint("asT<double> FormatException trace");
    // The sink refers to the local `seen`, so it is replaced before that vector goes out of scope.
    logging::setDebugSink({});
    EXPECT_EQ(seen, std::vector<std::string>{"asT<double> FormatException trace"});
}

TEST(LogQuoting, EscapesControlAndDirectionCharactersAndBytesThatAreNoUtf8) {
    // The text holding a NUL is built with its length of 8, because a std::string made from the
    // bare literal would end at the NUL.
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"plain text, 中文 and é", "plain text, 中文 and é"},
        {"two\nlines\r\tand\x1b[31mred\x7f", "two\\nlines\\r\\tand\\x1b[31mred\\x7f"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        // C1 controls, the line and paragraph separators.
        {"\u0085\u009b\u2028\u2029", "\\u0085\\u009b\\u2028\\u2029"},
        // Every bidirectional formatting character.
        {"a\u061Cb\u200E\u200F\u202A\u202B\u202C\u202D\u202Ec\u2066\u2067\u2068\u2069d",
         "a\\u061cb\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d\\u202ec\\u2066\\u2067\\u2068\\u2069"
         "d"},
        // Neighbours of those ranges stay as they are.
        {"\u200D\u2030\u2065\u206A\u00A0", "\u200D\u2030\u2065\u206A\u00A0"},
        // A stray continuation byte, an overlong slash, a surrogate, a sequence cut short.
        {"\x80x\xC0\xAFy\xED\xA0\x80z\xE4\xB8", "\\x80x\\xc0\\xafy\\xed\\xa0\\x80z\\xe4\\xb8"},
        // Outside quotes, quotes and backslashes are the message's own.
        {"say \"hi\" \\o/", "say \"hi\" \\o/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logging::escapedForLog(c.text), c.escaped) << c.escaped;
    }
}

// The limit counts bytes, not characters. "ab中文" has 2 + 3 + 3 = 8 bytes: a limit of 3 falls
// inside 中, so the cut moves back to 2 and 6 bytes are reported, while a limit of 5 ends right
// after 中 and leaves 3.
TEST(LogQuoting, QuotesAShortPrefixAndSaysHowMuchWasCut) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"", 5, R"("")"},
        {"abcde", 5, R"("abcde")"},
        {"abcdef", 5, R"("abcde"... [1 more bytes])"},
        {"a\"b\\c", 10, R"("a\"b\\c")"},
        {"x\u202Ey\n", 10, R"("x\u202ey\n")"},
        // The cut falls inside a character: the whole character goes.
        {"ab中文", 3, R"("ab"... [6 more bytes])"},
        {"ab中文", 5, R"("ab中"... [3 more bytes])"},
        {std::string(50'000'000, 'x'), logging::kQuotedBytes,
         '"' + std::string(logging::kQuotedBytes, 'x') + "\"... [" +
             std::to_string(50'000'000 - logging::kQuotedBytes) + " more bytes]"},
    };
    for (const auto& c : cases) {
        // The message shows 40 bytes of the expected text to keep a failure of the long case
        // readable.
        EXPECT_EQ(logging::quoted(c.text, c.limit), c.expected) << c.expected.substr(0, 40);
    }
    EXPECT_EQ(logging::quoted(std::string(500, 'y')),
              logging::quoted(std::string(500, 'y'), logging::kQuotedBytes));
}

TEST(Logger, WritesEveryMessageOnOneLineWithoutRawControlOrDirectionCharacters) {
    CapturedLogger log;
    // The line break has to come out as the two characters \n; a raw one would make the rest look
    // like a log entry of its own.
    log.logger.info("pasted: abc\u202Edef\nINFO forged line");
    log.logger.error(std::runtime_error("bad\x1b[2Jreply"));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "2024-03-07 09:05:07\t[INFO]\tpasted: abc\\u202edef\\nINFO forged line",
                  "2024-03-07 09:05:07\t[ERROR]\tbad\\x1b[2Jreply",
              }));
}
