// The program's one levelled log and the debug console used by the JSON readers.
#pragma once

#include <concepts>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace logging {

// Ordered log levels; the program writes at debug, info and error.
enum class Level { trace, debug, info, warning, error };

// Upper-case name of a level as it appears in a log line ("INFO").
std::string_view levelName(Level level);

// One log record: level, the message's text form and the local time it was made.
struct LogEvent {
    Level level;
    std::string message;
    std::tm time;
};

class LogFilter {
  public:
    virtual ~LogFilter() = default;
    // Whether the event is written at all.
    virtual bool shouldLog(const LogEvent& event) const = 0;
    // False when no event of `level` can pass, so the event need not be made (default: any
    // level may pass).
    virtual bool mayLog(Level) const { return true; }
};

// Passes events at or above its minimum level (info unless told otherwise).
class DevelopmentFilter : public LogFilter {
  public:
    explicit DevelopmentFilter(Level minimum = Level::info) : level(minimum) {}
    bool shouldLog(const LogEvent& event) const override { return mayLog(event.level); }
    bool mayLog(Level eventLevel) const override { return eventLevel >= level; }
    Level level;
};

class LogPrinter {
  public:
    virtual ~LogPrinter() = default;
    // The lines an event turns into.
    virtual std::vector<std::string> log(const LogEvent& event) = 0;
};

// "2024-03-07 09:05:07\t[INFO]\tmessage": one line per event.
class CustomLogPrinter : public LogPrinter {
  public:
    std::vector<std::string> log(const LogEvent& event) override;
};

// How many bytes of an outside value a log line quotes at most.
inline constexpr std::size_t kQuotedBytes = 120;

// `text` made safe for one log line: control characters (C0, DEL, C1, the line and paragraph
// separators), bidirectional formatting characters (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069) and bytes that are no UTF-8 written as escapes ("\n", "\x1b", "\u202e");
// everything else as it is.
std::string escapedForLog(std::string_view text);

// Outside text (a reply, a pasted record, a settings value) as a log line quotes it: in double
// quotes, with quotes, backslashes and what escapedForLog escapes written as escapes, cut at a
// character boundary to at most `limit` bytes of the text, then, if cut, how many bytes were left
// out: "abc..." [52428680 more bytes].
std::string quoted(std::string_view text, std::size_t limit = kQuotedBytes);

// Text form of a log message: strings as they are, exceptions by what(), else operator<<.
template <typename T>
std::string messageText(const T& message) {
    if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(message));
    } else if constexpr (std::derived_from<T, std::exception>) {
        return message.what();
    } else {
        std::ostringstream out;
        out << message;
        return out.str();
    }
}

class Logger {
  public:
    using Output = std::function<void(const std::string&)>;
    using Clock = std::function<std::tm()>;

    Logger();

    template <typename T>
    void debug(const T& message) {
        log(Level::debug, messageText(message));
    }
    template <typename T>
    void info(const T& message) {
        log(Level::info, messageText(message));
    }
    template <typename T>
    void error(const T& message) {
        log(Level::error, messageText(message));
    }

    // Stamps the message with the clock's local time and writes it, on one line with the
    // characters escapedForLog escapes escaped, if the filter passes it.
    void log(Level level, std::string message);
    // Whether a message of `level` can be written; a costly message is worth building only then.
    bool enabled(Level level) const { return filter_->mayLog(level); }

    void setFilter(std::unique_ptr<LogFilter> filter) { filter_ = std::move(filter); }
    void setPrinter(std::unique_ptr<LogPrinter> printer) { printer_ = std::move(printer); }
    // Replaces where lines go (standard output by default).
    void setOutput(Output output) { output_ = std::move(output); }
    // Replaces the source of the current local time (tests freeze it).
    void setClock(Clock clock) { clock_ = std::move(clock); }

  private:
    std::unique_ptr<LogFilter> filter_;
    std::unique_ptr<LogPrinter> printer_;
    Output output_;
    Clock clock_;
};

// The program's logger, made on first use: info and above, one line each on standard output.
Logger& logger();

// Writes a line to the debug console (standard error by default), outside the log.
void debugPrint(const std::string& line);
// Replaces the debug console; an empty function restores standard error.
void setDebugSink(std::function<void(const std::string&)> sink);

}  // namespace logging
