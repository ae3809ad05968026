// The decisions of the import-by-UID dialog, free of any toolkit: the countdown of its import
// button, the showcase request it may send, what a reply does to the dialog's state, and when the
// store's review prompt is due after a successful request.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/components/import/showcase_mapping.h"

namespace import_uid {

// The countdown of the import button: Idle shows the label, Busy shows the seconds left. It is
// driven from outside by one tick per elapsed second and by the end of the grow-back animation,
// so whoever owns the clock decides when time passes.
class Countdown {
  public:
    enum class State { idle, busy };

    // Busy with `seconds` left; the periodic tick starts (replacing a running one).
    void start(int seconds);
    // Nothing left; the tick stops and the button starts growing back.
    void stop();
    // One second has passed: one second less while any is left; at 0 the tick ends.
    void tick();
    // The grow-back animation has reached its start: the button shows its label again.
    void grownBack();

    State state() const { return state_; }
    int secondsLeft() const { return secondsLeft_; }
    // Whether the one-second tick should be running.
    bool ticking() const { return ticking_; }
    // Whether the button should be collapsed (or collapsing): busy with seconds left.
    bool collapsed() const { return state_ == State::busy && secondsLeft_ > 0; }

  private:
    State state_ = State::idle;
    int secondsLeft_ = 0;
    bool ticking_ = false;
};

// How long the import button counts down while a request is under way.
inline constexpr int kRequestCountdownSeconds = 100;

// The "user-agent" the showcase service is sent: the program's name, its version and the
// operating system's lower-case name, with nothing between them.
std::string showcaseUserAgent(std::string_view osName);

// The path of the showcase request for `uid` ("/api/uid/<uid>/"), or nothing when the UID is not
// 1 to 10 digits: the UID goes into the address, so nothing else may.
std::optional<std::string> showcaseRequestPath(std::string_view uid);

// The most digits a UID has.
inline constexpr std::size_t kMaxUidDigits = 10;

// Text offered to the UID field, typed or pasted, read as the field takes it.
struct UidEntry {
    enum class Refusal {
        none,       // taken: `digits` is the field's new text
        notDigits,  // something other than digits stands between the first and the last digit
        tooLong,    // more than kMaxUidDigits digits
    };
    std::string digits;  // ASCII digits, at most kMaxUidDigits; empty when refused
    Refusal refusal = Refusal::none;
};

// Reads the field's text as a UID where it clearly is one: white space around it (spaces, tabs,
// line breaks, no-break and ideographic spaces) is dropped and full-width digits read as digits.
// Text of anything else, or of more digits than a UID has, is refused whole, never cut.
UidEntry readUidEntry(std::string_view text);

// What one showcase reply did.
struct ReplyOutcome {
    enum class Kind {
        listed,     // status 200 and a readable reply: the cards were rebuilt
        httpError,  // another status: nothing changed
        noReply,    // no reply came (refused, timed out, cut off): nothing changed
        malformed,  // status 200 whose body the import cannot read: nothing changed
    };
    Kind kind = Kind::noReply;
    int status = 0;
    // For noReply the transport's reason; for malformed what is wrong with the reply.
    std::string detail;
    // For noReply: the client gave up waiting.
    bool timedOut = false;
    // Whether the review prompt should be scheduled.
    bool askReview = false;
};

// The dialog's lasting state: it outlives the dialog, so reopening it shows the same UID, cards
// and hint until a new reply arrives.
class ImportSession {
  public:
    // The UID the field shows on opening: the pending one, else the stored one when it is a valid
    // UID (a stored value that is not goes unused, since it would end up in the address).
    std::string uidForOpening(const std::optional<std::string>& storedUid);

    const std::string& pendingUid() const { return pendingUid_; }
    // The field's text; the field only lets digits through.
    void setPendingUid(std::string uid) { pendingUid_ = std::move(uid); }

    // Takes the reply to the request for `uid`: status 200 with a readable body replaces the held
    // reply and the cards; anything else leaves them as they were. `transportError` is the reason
    // when status is 0, `timedOut` whether the client's deadline ended the request.
    ReplyOutcome takeReply(std::string_view uid, int status, std::string_view body,
                           std::string_view transportError, bool timedOut = false);

    // The last reply with status 200 that could be read, or nothing.
    const std::optional<showcase::Reply>& reply() const { return reply_; }
    // The cards of the held reply, with the notes on entries that got none.
    const showcase::ShowcaseCharacters& characters() const { return characters_; }
    // Whether the hint to tap a card is shown: a reply is held.
    bool showsHint() const { return reply_.has_value(); }
    // The UID whose showcase the held reply is; empty while none is held. After a failed request
    // for another UID the cards are still this one's.
    const std::string& listedUid() const { return listedUid_; }

  private:
    std::string pendingUid_;
    std::string listedUid_;
    std::optional<showcase::Reply> reply_;
    showcase::ShowcaseCharacters characters_;
};

// A local date and time without a zone, to the microsecond, as the review date is stored.
struct LocalDateTime {
    std::chrono::sys_days day{};
    std::chrono::microseconds timeOfDay{0};

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Reads "YYYY-MM-DD" optionally followed by "T" or " " and "HH:MM", ":SS" and a fraction of a
// second; nothing for any other text or an impossible date or time.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS.mmm", the form the review date is stored in.
std::string formatLocalDateTime(const LocalDateTime& value);

// The stored date counted when none was ever stored.
inline constexpr std::string_view kNoReviewYet = "2000-01-01";
// How long the review prompt waits after a successful showcase request.
inline constexpr std::chrono::seconds kReviewDelay{10};
// The least number of whole days between two review requests.
inline constexpr int kReviewIntervalDays = 365;

// Whether a review may be asked at `now` given the stored "last_review_date": when the whole
// days from it to now are kReviewIntervalDays or more. An absent or unreadable stored date counts
// as kNoReviewYet, so a damaged value cannot silence the prompt for good.
bool reviewDue(const std::optional<std::string>& lastReviewDate, const LocalDateTime& now);

}  // namespace import_uid
