#include "core/logging.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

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
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "2024-03-07 09:05:07\t[DEBUG]\tdetails");
}

TEST(Logger, ALevelTheFilterDropsIsNeitherStampedNorWorthBuilding) {
    CapturedLogger log;
    int clockReads = 0;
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
    logging::setDebugSink({});
    EXPECT_EQ(seen, std::vector<std::string>{"asT<double> FormatException trace"});
}
