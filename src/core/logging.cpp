#include "core/logging.h"

#include <cstdio>
#include <iostream>

namespace logging {

namespace {

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::function<void(const std::string&)>& debugSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

std::string_view levelName(Level level) {
    switch (level) {
        case Level::trace:
            return "TRACE";
        case Level::debug:
            return "DEBUG";
        case Level::info:
            return "INFO";
        case Level::warning:
            return "WARNING";
        case Level::error:
            return "ERROR";
    }
    return "UNKNOWN";
}

std::vector<std::string> CustomLogPrinter::log(const LogEvent& event) {
    const std::tm& t = event.time;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string line = stamp;
    line += "\t[";
    line += levelName(event.level);
    line += "]\t";
    line += event.message;
    return {line};
}

Logger::Logger()
    : filter_(std::make_unique<DevelopmentFilter>()),
      printer_(std::make_unique<CustomLogPrinter>()),
      output_(printLine),
      clock_(localNow) {}

void Logger::log(Level level, std::string message) {
    if (!enabled(level)) return;
    LogEvent event{level, std::move(message), clock_()};
    if (!filter_->shouldLog(event)) return;
    for (const std::string& line : printer_->log(event)) output_(line);
}

Logger& logger() {
    static Logger instance;
    return instance;
}

void debugPrint(const std::string& line) {
    if (debugSink()) {
        debugSink()(line);
    } else {
        std::cerr << line << '\n';
    }
}

void setDebugSink(std::function<void(const std::string&)> sink) {
    debugSink() = std::move(sink);
}

}  // namespace logging
