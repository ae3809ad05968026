// Helpers shared by the platform-layer tests: capturing the log, waiting on the event loop and
// capping the size of written files.
#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/logging.h"

// Failure messages show QStrings as text rather than as arrays of characters.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Collects every log line, debug included, while it lives; then puts the normal log back.
class LogCapture {
  public:
    LogCapture() {
        logging::logger().setFilter(
            std::make_unique<logging::DevelopmentFilter>(logging::Level::debug));
        logging::logger().setOutput([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        logging::logger().setFilter(std::make_unique<logging::DevelopmentFilter>());
        logging::logger().setOutput([](const std::string& line) { std::puts(line.c_str()); });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether any line contains the text.
    bool contains(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string all() const {
        std::string joined;
        for (const std::string& line : lines) joined += line + "\n";
        return joined;
    }

    std::vector<std::string> lines;
};

// Runs the event loop until the condition holds or the (generous) time is up; the condition's
// last answer.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return condition();
        QTest::qWait(5);
    }
    return true;
}

// Caps the size of any file this process writes, as a full disk would; restores on scope exit.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
