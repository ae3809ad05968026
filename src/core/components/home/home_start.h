// The home page's start-up decisions, free of any toolkit: the autosave schedule, what to do
// with the saved build text, whether a failed restore protects that text, the version check,
// the notices of the display language and the reading of the two deep-link kinds.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct Variables;

namespace home {

// The preferences key of the build saved by the autosave and read once at start.
inline constexpr char kSavedStateKey[] = "savedstate";
// Beside it, when the player made the change it holds (ms since the epoch), so that of two
// copies of the program the later change is kept, whichever writes last. Files written before
// it was kept have none; programs that do not keep it read the build all the same.
inline constexpr char kSavedStateChangedKey[] = "savedstateChanged";
// What an absent "savedstate" counts as: a text that is no build, i.e. a first run.
inline constexpr char kNoSavedState[] = "999";

using Millis = std::chrono::milliseconds;

// One-shot and repeating timers. The program runs them on its event loop; tests advance a
// manual clock instead of waiting.
class Timers {
  public:
    virtual ~Timers() = default;
    // Runs `task` once, `delay` from now.
    virtual void singleShot(Millis delay, std::function<void()> task) = 0;
    // Runs `task` every `period`, the first time one period from now, until the process ends.
    virtual void every(Millis period, std::function<void()> task) = 0;
};

// Timers driven by hand: advance() runs every task that falls due, in time order.
class ManualTimers : public Timers {
  public:
    void singleShot(Millis delay, std::function<void()> task) override;
    void every(Millis period, std::function<void()> task) override;
    // Moves the clock forward by `step`, running each due task at its own time.
    void advance(Millis step);
    // Time since this object was made, as the clock reads it.
    Millis now() const { return now_; }

  private:
    struct Task {
        std::function<void()> run;
        Millis period{0};  // 0: one shot
    };
    Millis now_{0};
    std::uint64_t sequence_ = 0;
    // Due time and insertion order, so tasks due together run in the order they were set.
    std::multimap<std::pair<Millis, std::uint64_t>, Task> due_;
};

// The autosave's timing: after `delay` a periodic timer of `period` starts, so the first write
// comes at delay + period and then every period.
struct AutosaveSchedule {
    Millis delay{10000};
    Millis period{5000};
};

// Starts the autosave on `timers`: `tick` runs at delay + period and every period after.
void startAutosave(Timers& timers, const AutosaveSchedule& schedule, std::function<void()> tick);

// What the restore does with the stored text.
struct RestorePlan {
    enum class Kind {
        defaults,  // no build saved (absent, "999", or text not starting with "{")
        saved,     // a build record naming its character and weapon
        broken,    // starts with "{" but cannot be restored; `problem` says why
    };
    Kind kind = Kind::defaults;
    nlohmann::json record;  // the decoded record (saved only)
    std::string character;  // its "character" member (saved only)
    std::string weapon;     // its "weapon" member (saved only)
    std::string problem;    // broken only
};

// Reads the stored "savedstate" text (nothing when the key is absent) into a restore plan; never
// throws.
RestorePlan planRestore(const std::optional<std::string>& stored);

// Whether the autosave may overwrite the stored build. A saved build that could not be restored
// is kept until a later restore succeeds or the user changes the build, so a failed start never
// destroys the user's last build.
class SavedBuildGuard {
  public:
    // The restore of a saved build failed: protect the stored text. Returns true the first time
    // only, when the user should be told.
    bool restoreFailed();
    // A restore succeeded: the build on screen is the saved one.
    void restoreSucceeded() { protected_ = false; }
    // The build changed by the user's hand: the build on screen is the one to keep.
    void buildChanged() { protected_ = false; }
    // A stored build that is not the one on screen must be kept until the user changes the
    // build (the preferences file could be read only after the user had changed it).
    void keepStored() { protected_ = true; }
    // Whether an autosave tick may write now.
    bool mayWrite() const { return !protected_; }

  private:
    bool protected_ = false;
    bool told_ = false;
};

// The server's version read as a decimal number: an optional sign, digits with at most one
// point and an optional exponent, surrounding white space allowed. "3.0.1" is no number.
std::optional<double> parseDecimalVersion(std::string_view text);

// The outcome of the version reply.
struct VersionCheck {
    bool ok = false;            // the reply gave a version that is a decimal number
    std::string serverVersion;  // the reply's version text, also when it is no number (for the log)
    bool newVersion = false;    // the version is above the program's own version
    std::string problem;        // why not ok
};

// Checks the version reply on its own: status 200 and {"data":{"attributes":{"version":text}}}
// with a text that is a decimal number. A version that cannot be compared ("3.0.1") is a failed
// check: nothing may claim that the program is the latest.
VersionCheck checkVersion(int status, std::string_view body);

// Whether `serverVersion` is newer than the program's own version (both read as decimals);
// false when either is no number.
bool isNewerVersion(std::string_view serverVersion);

enum class NoticeLanguage { chinese, english, japanese };

// The notice language by the display language's translation of "Star" ("星级", "Star", "スター");
// nothing for any other text.
std::optional<NoticeLanguage> noticeLanguageFor(std::string_view starTranslation);

struct Notices {
    std::string headline;  // "emergency" + language suffix
    std::string text;      // "history" + language suffix
};

// The notices of `language` from the notification reply body; nothing when the body is no JSON,
// lacks data.attributes, or either picked member is not a text.
std::optional<Notices> pickNotices(std::string_view body, NoticeLanguage language);

// Stores a version check in the program's variables: the version and the new-version flag when
// the check succeeded; a failed check keeps them and is marked as failed, so nothing claims the
// program is the latest.
void applyVersion(const VersionCheck& check, Variables& vars);
// Stores the notices for the drawer.
void applyNotices(const Notices& notices, Variables& vars);

// One deep link, read.
struct DeepLink {
    enum class Action { none, openWidgetPage, importUid };
    Action action = Action::none;
    std::string uid;  // importUid only: a valid UID (digits only)
};

// The link that opens the widget settings page, compared after lower-casing the whole link.
inline constexpr std::string_view kWidgetLink = "zoradudurer://widget/open";
// The start of the link that opens the import dialog with its "uid" query parameter.
inline constexpr std::string_view kImportLinkPrefix = "harrowworks://app/import";

// Reads a link: the widget link exactly (any letter case), or an import link whose "uid"
// parameter is a valid UID; anything else, an import link without a usable UID included, is
// Action::none.
DeepLink parseDeepLink(std::string_view link);

}  // namespace home
