#include "app/platform/save_status.h"

#include "app/l10n/localization.h"
#include "app/platform/file_preferences.h"

SaveStatus& SaveStatus::instance() {
    static SaveStatus status;
    return status;
}

void SaveStatus::writeFailed(const WriteFailure& failure) {
    const bool first = !failure_;
    failure_ = failure;
    if (first) emit failingStarted();
}

void SaveStatus::writeSucceeded() {
    if (!failure_) return;
    failure_.reset();
    const QStringList texts = std::exchange(toldTexts_, {});
    emit recovered(texts);
}

void SaveStatus::noteTold(const QString& text) {
    if (!toldTexts_.contains(text)) toldTexts_.append(text);
}

void SaveStatus::reset() {
    failure_.reset();
    toldTexts_.clear();
}

namespace {

QString reasonText(const WriteFailure& failure) {
    switch (failure.reason) {
        case WriteFailureReason::folderNotMade:
            return l10n::t("its folder could not be created");
        case WriteFailureReason::folderReadOnly:
            return l10n::t("its folder is read-only");
        case WriteFailureReason::fileReadOnly:
            return l10n::t("the file is read-only");
        case WriteFailureReason::notAFile:
            return l10n::t("a folder stands in its place");
        case WriteFailureReason::unreadable:
            return l10n::t("the file cannot be read, so it is not written over");
        case WriteFailureReason::diskFull:
            return l10n::t("the disk is full");
        case WriteFailureReason::busy:
            return l10n::t("another copy of the program kept it locked");
        case WriteFailureReason::lockNotAFile:
            return l10n::t("a folder stands in place of its lock file %1")
                .arg(lockPathOf(failure.file));
        case WriteFailureReason::strayLock:
            return l10n::t(
                       "no running copy of the program holds its lock file %1, which cannot be "
                       "removed")
                .arg(lockPathOf(failure.file));
        case WriteFailureReason::other:
            break;
    }
    return l10n::t("the system reported: %1").arg(failure.detail);
}

}  // namespace

QString writeFailureText(const WriteFailure& failure) {
    return l10n::t("%1 could not be written because %2.").arg(failure.file, reasonText(failure));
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
