/*
 * Carries a message from Logger::log to the output as escaped, stamped lines. A level check comes
 * first, then the text is escaped and the time taken, the filter judges the finished event, and
 * the printer's lines go to the output one by one. Escaping decodes the text one UTF-8 character
 * at a time, and quoted() shares that walk. The debug console is a separate path with its own
 * replaceable sink, which passes neither filter nor escaping.
 */
#include "core/logging.h"

#include <algorithm>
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

// Writes by length, so a zero byte would not end the line early, and flushes so that each line
// shows at once even when standard output is buffered.
void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The length of the UTF-8 sequence that starts `text` and the character it encodes; 0 when the
// bytes there are no UTF-8 (a stray continuation byte, an overlong form, a surrogate, a value
// beyond U+10FFFF, a sequence cut short).
std::size_t decodeUtf8(std::string_view text, char32_t& character) {
    // Reading byte 0 requires a non-empty `text`; the loop in appendEscaped guarantees it.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        character = (character << 6) | (byte(i) & 0x3F);
    }
    if (character < minimum || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Characters that move or break a line, or turn the text's direction, when a log is read.
bool needsEscape(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E ||
           c == 0x200F || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

constexpr char kHex[] = "0123456789abcdef";

// A backslash, "x" and two hex digits: a stray byte, or an ASCII control character.
void appendHexByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

void appendEscaped(std::string& out, std::string_view text, bool inQuotes) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text.substr(i), c);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes at the very next one and a valid
            // character after a stray byte is kept.
            appendHexByte(out, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        // Outside quotes a backslash stays as it is, so text already passed through quoted() is
        // not escaped a second time by Logger::log.
        if (inQuotes && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x80 && needsEscape(c)) {
            appendHexByte(out, static_cast<unsigned char>(c));
        } else if (needsEscape(c)) {
            out += "\\u";
            // Four digits are enough, as the highest character needsEscape names is U+2069.
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
}

// Returned by reference so that setDebugSink can assign to it; it starts out empty.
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

std::string escapedForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, false);
    return out;
}

std::string quoted(std::string_view text, std::size_t limit) {
    // With limit 2, the bytes 61 E2 82 AC would be cut at 82, inside a character; stepping back
    // once keeps just "a" and reports 3 more bytes.
    std::size_t kept = std::min(limit, text.size());
    // A character cut in two would be written as stray bytes; no character has more than three
    // continuation bytes.
    for (int back = 0; back < 3 && kept > 0 && kept < text.size() &&
                       (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80;
         ++back) {
        --kept;
    }
    std::string out = "\"";
    appendEscaped(out, text.substr(0, kept), true);
    out += '"';
    if (kept < text.size()) {
        out += "... [" + std::to_string(text.size() - kept) + " more bytes]";
    }
    return out;
}

std::vector<std::string> CustomLogPrinter::log(const LogEvent& event) {
    const std::tm& t = event.time;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string line = stamp;
    // Tabs inside a message arrive from Logger::log already escaped, so the two raw tabs reliably
    // separate time, level and text.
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
    // Asked before any escaping or clock call, so a level the filter rules out costs neither.
    if (!enabled(level)) return;
    LogEvent event{level, escapedForLog(message), clock_()};
    if (!filter_->shouldLog(event)) return;
    for (const std::string& line : printer_->log(event)) output_(line);
}

Logger& logger() {
    static Logger instance;
    return instance;
}

void debugPrint(const std::string& line) {
    // An empty std::function tests false, and calling it would throw, hence the fallback to
    // standard error.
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
