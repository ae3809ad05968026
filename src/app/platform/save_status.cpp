#include "app/platform/save_status.h"

#include <array>
#include <optional>

#include "app/l10n/localization.h"
#include "app/platform/file_preferences.h"
#include "core/util/enum_table.h"

SaveStatus& SaveStatus::instance() {
    static SaveStatus status;
    return status;
}

void SaveStatus::setFailure(const std::optional<WriteFailure>& failure) {
    if (failure_ == failure) return;
    failure_ = failure;
    emit failureChanged();
}

void SaveStatus::writeFailed(const WriteFailure& failure, bool valuesUnsaved) {
    setFailure(failure);
    if (!valuesUnsaved) return;
    const bool first = !std::exchange(valuesFailing_, true) || std::exchange(stale_, false);
    if (first) emit failingStarted();
}

void SaveStatus::writeSucceeded(bool valuesUnsaved) {
    // An action's own failure is over with any write that works; unsaved values only once
    // they are written.
    if (!valuesFailing_) {
        setFailure(std::nullopt);
        return;
    }
    if (valuesUnsaved) return;
    valuesFailing_ = false;
    setFailure(std::nullopt);
    stale_ = false;
    emit recovered();
}

void SaveStatus::damagedFileKept(const QString& file, const QString& copy, bool startFile) {
    stale_ = valuesFailing_;
    emit keptAside(file, copy, startFile);
}

void SaveStatus::startProblemOver(const QString& file) {
    stale_ = valuesFailing_;
    emit startProblemEnded(file);
}

void SaveStatus::failureLookedAtAgain(const std::optional<WriteFailure>& now) {
    if (valuesFailing_) return;
    setFailure(now);
}

void SaveStatus::unsavedDropped() {
    reset();
}

void SaveStatus::reset() {
    setFailure(std::nullopt);
    valuesFailing_ = false;
    stale_ = false;
}

void recheckWriteFailure() {
    SaveStatus& status = SaveStatus::instance();
    if (!status.failure() || status.valuesFailing()) return;
    status.failureLookedAtAgain(preferences().failureNow(*status.failure()));
}

std::optional<WriteFailure> currentWriteFailure() {
    const Unsaved unsaved = preferences().unsaved();
    if (unsaved.failure) return unsaved.failure;
    const std::optional<WriteFailure>& latest = SaveStatus::instance().failure();
    // Values that failed wait now for the lock: what holds it stands in their way, whatever the
    // write before found.
    if (!unsaved.waiting.isEmpty() && latest) {
        return WriteFailure{
            latest->file, unsaved.held ? unsaved.held->reason : WriteFailureReason::busy, {}};
    }
    return latest;
}

namespace {

// What "%1" of a reason's text stands for, or where the text is.
enum class Fill {
    none,
    detail,        // the system's own account of the failure
    lockPath,      // the path of the file's lock
    inPlace,       // no key: the text is what stands in the file's place (kInPlaceTexts)
    inLocksPlace,  // no key: the text is what stands in the lock's place (kInPlaceTexts)
};

struct ReasonText {
    WriteFailureReason value;
    const char* key;
    Fill fill = Fill::none;
};

// What stands where a file belongs, as the player reads it: one row a kind, with its text as the
// reason a write failed ("%1" where a link leads), as that reason when it stands in the lock's
// place ("%1" the lock file, "%2" where a link leads), and as the start's message ("%1" the
// preferences file, "%2" where a link leads).
struct InPlaceText {
    NonFile::Kind value;
    const char* ofFile;
    const char* ofLock;
    const char* atStart;
    bool namesTarget = false;  // the texts say where the link leads
};

constexpr std::array kInPlaceTexts{
    InPlaceText{NonFile::Kind::folder, l10n::key("a folder stands in its place"),
                l10n::key("a folder stands in place of its lock file %1"),
                l10n::key("A folder stands in place of the preferences file %1, so the program "
                          "started with its defaults and cannot save.")},
    InPlaceText{NonFile::Kind::danglingLink,
                l10n::key("it is a symbolic link to %1, which does not exist"),
                l10n::key("its lock file %1 is a symbolic link to %2, which does not exist"),
                l10n::key("The preferences file %1 is a symbolic link to %2, which does not "
                          "exist, so the program started with its defaults and cannot save."),
                true},
    InPlaceText{NonFile::Kind::loopingLink, l10n::key("it is a symbolic link that loops"),
                l10n::key("its lock file %1 is a symbolic link that loops"),
                l10n::key("The preferences file %1 is a symbolic link that loops, so the program "
                          "started with its defaults and cannot save.")},
    InPlaceText{NonFile::Kind::linkToNonFile,
                l10n::key("it is a symbolic link to %1, which is not a file"),
                l10n::key("its lock file %1 is a symbolic link to %2, which is not a file"),
                l10n::key("The preferences file %1 is a symbolic link to %2, which is not a file, "
                          "so the program started with its defaults and cannot save."),
                true},
    InPlaceText{NonFile::Kind::other, l10n::key("something that is not a file stands in its place"),
                l10n::key("something that is not a file stands in place of its lock file %1"),
                l10n::key("Something that is not a file stands in place of the preferences file "
                          "%1, so the program started with its defaults and cannot save.")},
};
static_assert(enum_table::inDeclarationOrder(kInPlaceTexts) &&
                  kInPlaceTexts.size() == std::size_t(NonFile::Kind::other) + 1,
              "one row a kind, in order");

// The text in `column` of what stands there, naming `place` (the file or its lock) where the text
// has one.
QString inPlaceText(const NonFile& inPlace, const char* InPlaceText::*column,
                    const std::optional<QString>& place) {
    const InPlaceText& row = kInPlaceTexts[std::size_t(inPlace.kind)];
    const QString text = l10n::t(row.*column);
    if (place && row.namesTarget) return text.arg(*place, inPlace.target);
    if (place) return text.arg(*place);
    if (row.namesTarget) return text.arg(inPlace.target);
    return text;
}

// Why a write failed, as the player reads it: one row a reason, in the order they are declared.
constexpr std::array kReasonTexts{
    ReasonText{WriteFailureReason::folderNotMade, l10n::key("its folder could not be created")},
    ReasonText{WriteFailureReason::folderReadOnly, l10n::key("its folder is read-only")},
    ReasonText{WriteFailureReason::fileReadOnly, l10n::key("the file is read-only")},
    ReasonText{WriteFailureReason::notAFile, nullptr, Fill::inPlace},
    ReasonText{WriteFailureReason::unreadable,
               l10n::key("the file cannot be read, so it is not written over")},
    ReasonText{WriteFailureReason::diskFull, l10n::key("the disk is full")},
    ReasonText{WriteFailureReason::busy, l10n::key("another copy of the program kept it locked")},
    ReasonText{WriteFailureReason::lockNotMade, l10n::key("its lock file could not be made")},
    ReasonText{WriteFailureReason::lockNotAFile, nullptr, Fill::inLocksPlace},
    ReasonText{WriteFailureReason::strayLock,
               l10n::key("no running copy of the program holds its lock file %1, which cannot be "
                         "removed"),
               Fill::lockPath},
    ReasonText{WriteFailureReason::lockUnreadable, l10n::key("its lock file %1 cannot be read"),
               Fill::lockPath},
    ReasonText{WriteFailureReason::lockAhead,
               l10n::key("its lock file %1 is dated ahead of the clock"), Fill::lockPath},
    ReasonText{WriteFailureReason::lockNamesNoCopy,
               l10n::key("its lock file %1 is held and names no copy of the program"),
               Fill::lockPath},
    ReasonText{WriteFailureReason::damagedNotKeptAside,
               l10n::key("the file is damaged and could not be copied aside, so it is not "
                         "written over")},
    ReasonText{WriteFailureReason::other, l10n::key("the system reported: %1"), Fill::detail},
};
static_assert(enum_table::inDeclarationOrder(kReasonTexts) &&
                  kReasonTexts.size() == std::size_t(WriteFailureReason::other) + 1,
              "one row a reason, in order");

}  // namespace

QString writeFailureText(const WriteFailure& failure) {
    const ReasonText& row = kReasonTexts[std::size_t(failure.reason)];
    QString reason = row.key ? l10n::t(row.key) : QString();
    switch (row.fill) {
        case Fill::none:
            break;
        case Fill::detail:
            reason = reason.arg(failure.detail);
            break;
        case Fill::lockPath:
            reason = reason.arg(lockPathOf(failure.file));
            break;
        case Fill::inPlace:
            reason = inPlaceText(failure.inPlace, &InPlaceText::ofFile, std::nullopt);
            break;
        case Fill::inLocksPlace:
            reason = inPlaceText(failure.inPlace, &InPlaceText::ofLock, lockPathOf(failure.file));
            break;
    }
    return l10n::t("%1 could not be written because %2.").arg(failure.file, reason);
}

QString loadProblemText(const LoadProblem& problem) {
    switch (problem.kind) {
        case LoadProblem::Kind::keptAside:
            return l10n::t(
                       "The preferences file %1 could not be read, so the program started "
                       "with its defaults. The damaged file is kept as %2.")
                .arg(problem.file, problem.keptAs);
        case LoadProblem::Kind::unreadable:
            return l10n::t(
                       "The preferences file %1 cannot be read, so the program started with "
                       "its defaults and does not save until it can be read.")
                .arg(problem.file);
        case LoadProblem::Kind::notKeptAside:
            return l10n::t(
                       "The preferences file %1 is damaged and could not be copied aside, so the "
                       "program started with its defaults and does not save over it until a "
                       "copy can be kept.")
                .arg(problem.file);
        case LoadProblem::Kind::notAFile:
            return inPlaceText(problem.inPlace, &InPlaceText::atStart, problem.file);
    }
    return {};
}

QString damagedSinceReadText(const QString& file, const QString& copy) {
    return l10n::t(
               "The preferences file %1 was damaged since the program read it, so it was "
               "written again from the program's values. The damaged file is kept as %2.")
        .arg(file, copy);
}
