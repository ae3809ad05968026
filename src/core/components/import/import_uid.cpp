#include "core/components/import/import_uid.h"

#include <cstdio>
#include <optional>

#include "core/app_version.h"

namespace import_uid {

void Countdown::start(int seconds) {
    state_ = State::busy;
    secondsLeft_ = seconds < 0 ? 0 : seconds;
    ticking_ = true;
}

void Countdown::stop() {
    secondsLeft_ = 0;
    ticking_ = false;
}

void Countdown::tick() {
    if (!ticking_) return;
    // Reaching 0 shows the 0 for one tick; the tick after it ends the timer.
    if (secondsLeft_ > 0) {
        --secondsLeft_;
    } else {
        ticking_ = false;
    }
}

void Countdown::grownBack() {
    // A start during the grow-back has put seconds back; that countdown goes on.
    if (state_ == State::busy && secondsLeft_ == 0) state_ = State::idle;
}

std::string showcaseUserAgent(std::string_view osName) {
    std::string agent = "Suldane_Damage_Visualizer";
    agent += kAppVersion;
    agent += osName;
    return agent;
}

std::optional<std::string> showcaseRequestPath(std::string_view uid) {
    if (!showcase::isValidUid(uid)) return std::nullopt;
    return "/api/uid/" + std::string(uid) + "/";
}

namespace {

// The bytes of the white space a UID may be pasted with, outside ASCII (UTF-8).
constexpr std::string_view kWideSpaces[] = {"\xC2\xA0", "\xE3\x80\x80"};
// The full-width digits U+FF10 to U+FF19 are these two bytes and then 0x90 to 0x99 (UTF-8).
constexpr std::string_view kFullWidthDigitLead = "\xEF\xBC";

// The digit of the full-width digit at the start of `text`, if one stands there.
std::optional<char> fullWidthDigitAt(std::string_view text) {
    if (text.size() < 3 || !text.starts_with(kFullWidthDigitLead)) return std::nullopt;
    const auto last = static_cast<unsigned char>(text[2]);
    if (last < 0x90 || last > 0x99) return std::nullopt;
    return static_cast<char>('0' + (last - 0x90));
}

constexpr std::string_view kAsciiSpaces = " \t\r\n\f\v";

// The length of the white space at the start of `text`, 0 when there is none.
std::size_t spaceAt(std::string_view text) {
    if (!text.empty() && kAsciiSpaces.find(text.front()) != std::string_view::npos) return 1;
    for (std::string_view space : kWideSpaces) {
        if (text.starts_with(space)) return space.size();
    }
    return 0;
}

// The length of the white space at the end of `text`, 0 when there is none.
std::size_t spaceBefore(std::string_view text) {
    if (!text.empty() && kAsciiSpaces.find(text.back()) != std::string_view::npos) return 1;
    for (std::string_view space : kWideSpaces) {
        if (text.ends_with(space)) return space.size();
    }
    return 0;
}

}  // namespace

UidEntry readUidEntry(std::string_view text) {
    while (const std::size_t n = spaceAt(text)) text.remove_prefix(n);
    while (const std::size_t n = spaceBefore(text)) text.remove_suffix(n);
    UidEntry entry;
    while (!text.empty()) {
        if (text.front() >= '0' && text.front() <= '9') {
            entry.digits += text.front();
            text.remove_prefix(1);
        } else if (const std::optional<char> digit = fullWidthDigitAt(text)) {
            entry.digits += *digit;
            text.remove_prefix(3);
        } else {
            return {{}, UidEntry::Refusal::notDigits};
        }
    }
    if (entry.digits.size() > kMaxUidDigits) return {{}, UidEntry::Refusal::tooLong};
    return entry;
}

std::string ImportSession::uidForOpening(const std::optional<std::string>& storedUid) {
    if (pendingUid_.empty() && storedUid && showcase::isValidUid(*storedUid)) {
        pendingUid_ = *storedUid;
    }
    return pendingUid_;
}

ReplyOutcome ImportSession::takeReply(std::string_view uid, int status, std::string_view body,
                                      std::string_view transportError, bool timedOut) {
    ReplyOutcome outcome;
    outcome.status = status;
    if (status == 0) {
        outcome.kind = ReplyOutcome::Kind::noReply;
        outcome.detail = transportError.empty() ? "no reply" : std::string(transportError);
        outcome.timedOut = timedOut;
        return outcome;
    }
    if (status != 200) {
        outcome.kind = ReplyOutcome::Kind::httpError;
        return outcome;
    }
    // Both steps read before anything is replaced, so a bad reply keeps the previous cards.
    try {
        showcase::Reply reply = showcase::parseReply(body);
        showcase::ShowcaseCharacters characters = showcase::listCharacters(reply);
        reply_ = std::move(reply);
        characters_ = std::move(characters);
        listedUid_ = std::string(uid);
    } catch (const showcase::ShowcaseFormatError& e) {
        outcome.kind = ReplyOutcome::Kind::malformed;
        outcome.detail = e.what();
        return outcome;
    }
    outcome.kind = ReplyOutcome::Kind::listed;
    outcome.askReview = true;
    return outcome;
}

namespace {

// Reads exactly `width` digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t width) {
    if (pos + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<LocalDateTime> parseLocalDateTime(std::string_view text) {
    using namespace std::chrono;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto dayOfMonth = digits(text, 8, 2);
    if (!year || !month || !dayOfMonth || text[4] != '-' || text[7] != '-') return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                              std::chrono::day(unsigned(*dayOfMonth))};
    if (!date.ok()) return std::nullopt;
    LocalDateTime result{sys_days(date), microseconds(0)};
    if (text.size() == 10) return result;

    if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    if (!hour || !minute || text.size() < 16 || text[13] != ':' || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    microseconds time = hours(*hour) + minutes(*minute);
    std::size_t pos = 16;
    if (pos < text.size()) {
        const auto second = digits(text, 17, 2);
        if (text[pos] != ':' || !second || *second > 59) return std::nullopt;
        time += seconds(*second);
        pos = 19;
        if (pos < text.size()) {
            if (text[pos] != '.' && text[pos] != ',') return std::nullopt;
            ++pos;
            if (pos == text.size()) return std::nullopt;
            // Up to microseconds count; further digits are finer than the clock and dropped.
            std::int64_t fraction = 0;
            int scale = 0;
            for (; pos < text.size(); ++pos) {
                const char c = text[pos];
                if (c < '0' || c > '9') return std::nullopt;
                if (scale < 6) {
                    fraction = fraction * 10 + (c - '0');
                    ++scale;
                }
            }
            for (; scale < 6; ++scale) fraction *= 10;
            time += microseconds(fraction);
        }
    }
    result.timeOfDay = time;
    return result;
}

std::string formatLocalDateTime(const LocalDateTime& value) {
    using namespace std::chrono;
    const year_month_day date{value.day};
    const auto ms = duration_cast<milliseconds>(value.timeOfDay).count();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(ms / 3600000),
                  int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000));
    return buffer;
}

bool reviewDue(const std::optional<std::string>& lastReviewDate, const LocalDateTime& now) {
    using namespace std::chrono;
    std::optional<LocalDateTime> last;
    if (lastReviewDate) last = parseLocalDateTime(*lastReviewDate);
    if (!last) last = parseLocalDateTime(kNoReviewYet);
    const microseconds elapsed = (now.day - last->day) + (now.timeOfDay - last->timeOfDay);
    // Whole days, cut toward zero: 364 days and 23 hours are still 364.
    const auto wholeDays = duration_cast<days>(elapsed).count();
    return wholeDays >= kReviewIntervalDays;
}

}  // namespace import_uid
