#include "app/platform/save_status.h"

#include <array>

#include "app/l10n/localization.h"
#include "app/platform/file_preferences.h"
#include "core/util/enum_table.h"

SaveStatus& SaveStatus::instance() {
    static SaveStatus status;
    return status;
}

void SaveStatus::writeFailed(const WriteFailure& failure, bool valuesUnsaved) {
    failure_ = failure;
    if (!valuesUnsaved) return;
    const bool first = !std::exchange(valuesFailing_, true) || std::exchange(stale_, false);
    if (first) emit failingStarted();
}

void SaveStatus::writeSucceeded(bool valuesUnsaved) {
    // An action's own failure is over with any write that works; unsaved values only once
    // they are written.
    if (!valuesFailing_) {
        failure_.reset();
        return;
    }
    if (valuesUnsaved) return;
    valuesFailing_ = false;
    failure_.reset();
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

void SaveStatus::reset() {
    failure_.reset();
    valuesFailing_ = false;
    stale_ = false;
}

namespace {

// What "%1" of a reason's text stands for.
enum class Fill {
    none,
    detail,    // the system's own account of the failure
    lockPath,  // the path of the file's lock
};

struct ReasonText {
    WriteFailureReason value;
    const char* key;
    Fill fill = Fill::none;
};

// Why a write failed, as the player reads it: one row a reason, in the order they are declared.
constexpr std::array kReasonTexts{
    ReasonText{WriteFailureReason::folderNotMade, l10n::key("its folder could not be created")},
    ReasonText{WriteFailureReason::folderReadOnly, l10n::key("its folder is read-only")},
    ReasonText{WriteFailureReason::fileReadOnly, l10n::key("the file is read-only")},
    ReasonText{WriteFailureReason::notAFile, l10n::key("a folder stands in its place")},
    ReasonText{WriteFailureReason::unreadable,
               l10n::key("the file cannot be read, so it is not written over")},
    ReasonText{WriteFailureReason::diskFull, l10n::key("the disk is full")},
    ReasonText{WriteFailureReason::busy, l10n::key("another copy of the program kept it locked")},
    ReasonText{WriteFailureReason::lockNotMade, l10n::key("its lock file could not be made")},
    ReasonText{WriteFailureReason::lockNotAFile,
               l10n::key("a folder stands in place of its lock file %1"), Fill::lockPath},
    ReasonText{WriteFailureReason::strayLock,
               l10n::key("no running copy of the program holds its lock file %1, which cannot be "
                         "removed"),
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
    QString reason = l10n::t(row.key);
    switch (row.fill) {
        case Fill::none:
            break;
        case Fill::detail:
            reason = reason.arg(failure.detail);
            break;
        case Fill::lockPath:
            reason = reason.arg(lockPathOf(failure.file));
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
            return l10n::t(
                       "A folder stands in place of the preferences file %1, so the program "
                       "started with its defaults and cannot save.")
                .arg(problem.file);
    }
    return {};
}

QString damagedSinceReadText(const QString& file, const QString& copy) {
    return l10n::t(
               "The preferences file %1 was damaged since the program read it, so it was "
               "written again from the program's values. The damaged file is kept as %2.")
        .arg(file, copy);
}
