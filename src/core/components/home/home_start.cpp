/*
 * Makes the home page's start-up decisions from plain text and values, and provides a hand-driven
 * clock for the timers. The stored build and the server replies go the same way: a nesting check
 * on the raw text, a parse that reports failure without throwing, then a type check of each member
 * before it is read. Outcomes come back as small structs or optionals, and applyVersion and
 * applyNotices carry them into Variables as a separate step. Deep links are lower-cased first,
 * then matched and searched for their parameter.
 */
#include "core/components/home/home_start.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "core/app_version.h"
#include "core/components/import/showcase_mapping.h"
#include "core/state/variables.h"
#include "core/util/json_depth.h"

namespace home {

void ManualTimers::singleShot(Millis delay, std::function<void()> task) {
    // Period 0 marks the task as one-shot, so advance() does not re-arm it. The growing sequence
    // number orders tasks that share a due time.
    due_.emplace(std::pair{now_ + delay, sequence_++}, Task{std::move(task), Millis{0}});
}

void ManualTimers::every(Millis period, std::function<void()> task) {
    // A zero period would make advance() spin forever.
    const Millis step = std::max(period, Millis{1});
    due_.emplace(std::pair{now_ + step, sequence_++}, Task{std::move(task), step});
}

void ManualTimers::advance(Millis step) {
    const Millis until = now_ + step;
    // Looks at the earliest entry anew on each pass, so a timer set by a running task still runs
    // in this call if it falls due by `until`. With a 5000 ms period, advancing 12000 ms from 0
    // runs the task at 5000 and 10000 and leaves it due at 15000.
    while (!due_.empty() && due_.begin()->first.first <= until) {
        // Taken out of the map before it runs, so the task is free to add timers of its own.
        auto node = due_.extract(due_.begin());
        // The clock stands at the task's due time while it runs, so delays set inside the task
        // count from there and not from the end of the step.
        now_ = node.key().first;
        Task task = std::move(node.mapped());
        if (task.period > Millis{0}) {
            // Stores a copy, as the task itself is still to be run below. Counting from the due
            // time keeps the period free of drift.
            due_.emplace(std::pair{now_ + task.period, sequence_++}, task);
        }
        // Runs after re-arming, so a task that sets new timers sees them ordered after itself.
        task.run();
    }
    // Covers the rest of the step after the last due task; without it later delays would be
    // counted from that task's time.
    now_ = until;
}

void startAutosave(Timers& timers, const AutosaveSchedule& schedule, std::function<void()> tick) {
    // The pending task keeps this pointer, so `timers` must outlive it. With the default schedule
    // the one-shot fires at 10000 ms and the first tick comes at 15000 ms.
    Timers* target = &timers;
    timers.singleShot(schedule.delay, [target, period = schedule.period, tick = std::move(tick)] {
        target->every(period, tick);
    });
}

RestorePlan planRestore(const std::optional<std::string>& stored) {
    const std::string text = stored.value_or(kNoSavedState);
    RestorePlan plan;
    if (text.empty() || text.front() != '{') return plan;
    // Assumed broken from here on, so each early return below needs to set the problem text only;
    // the kind changes to saved once all checks have passed.
    plan.kind = RestorePlan::Kind::broken;
    if (util::nestedDeeperThan(text)) {
        plan.problem = "the saved build is nested too deeply";
        return plan;
    }
    // With exceptions off, bad JSON gives a discarded value, which is tested next.
    nlohmann::json record = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) {
        plan.problem = "the saved build is not JSON";
        return plan;
    }
    if (!record.is_object()) {
        plan.problem = "the saved build is not a JSON object";
        return plan;
    }
    // Both members must be present as strings, or the get calls below would throw.
    for (const char* member : {"character", "weapon"}) {
        const auto it = record.find(member);
        if (it == record.end() || !it->is_string()) {
            plan.problem = std::string("the saved build has no text \"") + member + "\"";
            return plan;
        }
    }
    // Copied out before the record is moved into the plan, since the move empties `record`.
    plan.character = record["character"].get<std::string>();
    plan.weapon = record["weapon"].get<std::string>();
    plan.record = std::move(record);
    plan.kind = RestorePlan::Kind::saved;
    return plan;
}

bool SavedBuildGuard::restoreFailed() {
    // Set on each failure, while the telling happens once per guard: the first call finds told_
    // false and returns true, later ones return false. A successful restore lifts the protection
    // but does not reset told_.
    protected_ = true;
    return !std::exchange(told_, true);
}

std::optional<double> parseDecimalVersion(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // from_chars alone would accept "inf" and "nan", which no version is.
    for (const char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
              c == 'E' || c == '+')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "3.0.1" stops after "3.0" and is refused, as is a number too
    // large for a double, such as "1e999".
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool isNewerVersion(std::string_view serverVersion) {
    const auto server = parseDecimalVersion(serverVersion);
    const auto own = parseDecimalVersion(kAppVersion);
    // Equal versions are not newer. The comparison is between decimals, so "3.10" counts the same
    // as "3.1".
    return server && own && *own < *server;
}

namespace {

// data.attributes of a content-server reply, or null.
const nlohmann::json* attributesOf(const nlohmann::json& reply) {
    // A discarded parse result is no object either, so callers need no check of their own for bad
    // JSON. The returned pointer points into `reply` and is valid only as long as that lives
    // unchanged.
    if (!reply.is_object()) return nullptr;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return nullptr;
    const auto attributes = data->find("attributes");
    if (attributes == data->end() || !attributes->is_object()) return nullptr;
    return &*attributes;
}

}  // namespace

VersionCheck checkVersion(int status, std::string_view body) {
    VersionCheck check;
    if (status != 200) {
        check.problem = "Failed to load (status " + std::to_string(status) + ")";
        return check;
    }
    if (util::nestedDeeperThan(body)) {
        check.problem = "the version reply is nested too deeply";
        return check;
    }
    const auto reply = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    const nlohmann::json* attributes = attributesOf(reply);
    if (attributes == nullptr) {
        check.problem = "the version reply has no data.attributes";
        return check;
    }
    const auto version = attributes->find("version");
    if (version == attributes->end() || !version->is_string()) {
        check.problem = "the version reply has no version text";
        return check;
    }
    // Stored before the number check so that a refused text such as "3.0.1" is still there for the
    // log.
    check.serverVersion = version->get<std::string>();
    if (!parseDecimalVersion(check.serverVersion)) {
        check.problem = "the server's version is not a decimal number";
        return check;
    }
    check.ok = true;
    check.newVersion = isNewerVersion(check.serverVersion);
    return check;
}

std::optional<NoticeLanguage> noticeLanguageFor(std::string_view starTranslation) {
    if (starTranslation == "星级") return NoticeLanguage::chinese;
    if (starTranslation == "Star") return NoticeLanguage::english;
    if (starTranslation == "スター") return NoticeLanguage::japanese;
    return std::nullopt;
}

std::optional<Notices> pickNotices(std::string_view body, NoticeLanguage language) {
    if (util::nestedDeeperThan(body)) return std::nullopt;
    const auto reply = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    const nlohmann::json* attributes = attributesOf(reply);
    if (attributes == nullptr) return std::nullopt;
    // The suffix completes both member names: English reads "emergencyen" and "historyen". Both
    // must be texts, so a headline is not returned without its history.
    const char* suffix = language == NoticeLanguage::chinese   ? "cn"
                         : language == NoticeLanguage::english ? "en"
                                                               : "jp";
    const auto headline = attributes->find(std::string("emergency") + suffix);
    const auto text = attributes->find(std::string("history") + suffix);
    if (headline == attributes->end() || !headline->is_string() || text == attributes->end() ||
        !text->is_string()) {
        return std::nullopt;
    }
    return Notices{headline->get<std::string>(), text->get<std::string>()};
}

void applyVersion(const VersionCheck& check, Variables& vars) {
    if (!check.ok) {
        // A failure counts as such only while no check has succeeded yet; after a success the
        // earlier version and flags stay in force.
        vars.versioncheckfailed = !vars.versionchecked;
        return;
    }
    vars.serverversion = check.serverVersion;
    vars.newversion = check.newVersion;
    vars.versionchecked = true;
    vars.versioncheckfailed = false;
}

void applyNotices(const Notices& notices, Variables& vars) {
    vars.emergencynotice = notices.headline;
    vars.historynotice = notices.text;
}

namespace {

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Returns -1 for a character that is no hex digit, which percentDecode takes as a malformed
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of one query value; nothing when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            out.push_back(' ');
        } else if (value[i] == '%') {
            // An escape needs two characters after the "%": in "%4" the index 0 + 2 reaches the
            // size 2, so it is refused.
            if (i + 2 >= value.size()) return std::nullopt;
            const int high = hexValue(value[i + 1]);
            const int low = hexValue(value[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter "A"; the loop then skips the two digits.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

// The first value of query parameter `name` in `link`, decoded.
std::optional<std::string> queryParameter(std::string_view link, std::string_view name) {
    const auto question = link.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = link.substr(question + 1);
    // Drops the fragment; without a "#" the whole query is kept.
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        const auto key = percentDecode(pair.substr(0, equals));
        // The first match decides, even if its value is malformed and gives nothing; later
        // duplicates are not looked at. A key that cannot be decoded is passed over. A name
        // without "=" has an empty value.
        if (key && *key == name) {
            return equals == std::string_view::npos ? std::optional<std::string>(std::string())
                                                    : percentDecode(pair.substr(equals + 1));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

}  // namespace

DeepLink parseDeepLink(std::string_view link) {
    DeepLink result;
    if (link.empty()) return result;
    // Lower-casing the whole link makes the parameter name case-blind too and leaves digits and
    // hex escapes with the same meaning. The constants compared below must therefore be in lower
    // case themselves.
    const std::string lower = lowerAscii(link);
    if (lower == kWidgetLink) {
        result.action = DeepLink::Action::openWidgetPage;
        return result;
    }
    // rfind from position 0 tests just the start of the link.
    if (lower.rfind(kImportLinkPrefix, 0) == 0) {
        const auto uid = queryParameter(lower, "uid");
        // Only digits reach the showcase address, so a link cannot steer the request.
        if (uid && showcase::isValidUid(*uid)) {
            result.action = DeepLink::Action::importUid;
            result.uid = *uid;
        }
    }
    return result;
}

}  // namespace home
