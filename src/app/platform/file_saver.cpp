#include "app/platform/file_saver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include "app/platform/service_slot.h"
#include "core/logging.h"

namespace {

constexpr qsizetype kMaxNameLength = 120;
constexpr int kMaxNumberedCopies = 9999;

bool isReservedOnWindows(const QString& stem) {
    static const QStringList reserved = {
        QStringLiteral("con"),  QStringLiteral("prn"),  QStringLiteral("aux"),
        QStringLiteral("nul"),  QStringLiteral("com1"), QStringLiteral("com2"),
        QStringLiteral("com3"), QStringLiteral("com4"), QStringLiteral("com5"),
        QStringLiteral("com6"), QStringLiteral("com7"), QStringLiteral("com8"),
        QStringLiteral("com9"), QStringLiteral("lpt1"), QStringLiteral("lpt2"),
        QStringLiteral("lpt3"), QStringLiteral("lpt4"), QStringLiteral("lpt5"),
        QStringLiteral("lpt6"), QStringLiteral("lpt7"), QStringLiteral("lpt8"),
        QStringLiteral("lpt9")};
    return reserved.contains(stem.section(QLatin1Char('.'), 0, 0).toLower());
}

// An extension of letters and digits only; anything else is dropped.
QString safeExtension(const QString& extension) {
    QString safe;
    for (const QChar c : extension) {
        if (c.isLetterOrNumber() && c.unicode() < 128) safe.append(c);
    }
    return safe.left(16);
}

// The problem behind a failed open or write of `size` bytes as `file` in `folder`.
SaveProblem problemOf(const QFile& file, const QDir& folder, qint64 size) {
    if (!QFileInfo(folder.absolutePath()).isWritable()) return SaveProblem::readOnly;
    // A full disk shows as a resource error, or only as a short write without any error.
    const qint64 available = QStorageInfo(folder.absolutePath()).bytesAvailable();
    // -1: the storage could not be asked, which says nothing of its room.
    if (file.error() == QFileDevice::ResourceError || (available >= 0 && available < size)) {
        return SaveProblem::diskFull;
    }
    return SaveProblem::writeFailed;
}

}  // namespace

QString safeFileName(const QString& name) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    for (const QChar c : name) {
        safe.append(c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c)
                        ? QLatin1Char('_')
                        : c);
    }
    // Leading dots would make a hidden file or "..", trailing dots and blanks vanish on Windows.
    while (safe.startsWith(QLatin1Char('.')) || safe.startsWith(QLatin1Char(' ')))
        safe.remove(0, 1);
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' '))) safe.chop(1);
    safe = safe.left(kMaxNameLength);
    if (safe.isEmpty()) return QStringLiteral("file");
    if (isReservedOnWindows(safe)) safe.prepend(QLatin1Char('_'));
    return safe;
}

DownloadsFileSaver::DownloadsFileSaver(QString folder) : folder_(std::move(folder)) {}

QString DownloadsFileSaver::downloadsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : folder;
}

SavedFile DownloadsFileSaver::save(const QString& name, const QByteArray& bytes,
                                   const QString& extension) {
    const QDir folder(folder_);
    if (folder_.isEmpty() || !QDir().mkpath(folder.absolutePath())) {
        return {{},
                QStringLiteral("cannot create the folder ") + folder_,
                SaveProblem::noFolder,
                folder_};
    }
    const QString stem = safeFileName(name);
    const QString ext = safeExtension(extension);
    const QString suffix = ext.isEmpty() ? QString() : QStringLiteral(".") + ext;
    for (int copy = 0; copy <= kMaxNumberedCopies; ++copy) {
        const QString fileName =
            copy == 0 ? stem + suffix : QStringLiteral("%1 (%2)%3").arg(stem).arg(copy).arg(suffix);
        const QString path = folder.absoluteFilePath(fileName);
        QFile file(path);
        // NewOnly creates the file or fails if it exists, in one step, so a file that appears
        // between a check and the write is never overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) continue;
            return {
                {},
                QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString(),
                problemOf(file, folder, bytes.size()),
                path};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString why = file.errorString();
            const SaveProblem problem = problemOf(file, folder, bytes.size());
            file.close();
            file.remove();  // a partial image is worse than none
            return {{},
                    QStringLiteral("cannot write ") + path + QStringLiteral(": ") + why,
                    problem,
                    path};
        }
        file.close();
        logging::logger().info("saved " + path.toStdString());
        return {path, {}, SaveProblem::none, {}};
    }
    return {
        {},
        QStringLiteral("too many files named ") + stem + suffix + QStringLiteral(" in ") + folder_,
        SaveProblem::noFreeName,
        folder.absoluteFilePath(stem + suffix)};
}

FileSaver& fileSaver() {
    return platform_detail::serviceIn<FileSaver>(
        [] { return std::make_shared<DownloadsFileSaver>(); });
}

std::shared_ptr<FileSaver> setFileSaver(std::shared_ptr<FileSaver> replacement) {
    return platform_detail::replaceService<FileSaver>(std::move(replacement));
}
