/*
 * Tells what occupies a path when it is not a regular file, and words it for the log. On Unix the
 * entry itself is examined first, and only a link is then followed to see where it ends.
 */
#include "app/platform/non_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

std::optional<NonFile> nonFileAt(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || S_ISREG(entry.st_mode)) return std::nullopt;
    if (S_ISDIR(entry.st_mode)) return NonFile{NonFile::Kind::folder, {}};
    if (!S_ISLNK(entry.st_mode)) return NonFile{NonFile::Kind::other, {}};
    // Fetched before stat(), because a Qt call between stat() and the tests below could overwrite
    // errno.
    const QString target = QFileInfo(path).symLinkTarget();
    struct stat end {};
    if (::stat(name.constData(), &end) == 0) {
        if (S_ISREG(end.st_mode)) return std::nullopt;
        return NonFile{NonFile::Kind::linkToNonFile, target};
    }
    if (errno == ELOOP) return NonFile{NonFile::Kind::loopingLink, {}};
    // ENOTDIR counts as dangling too: a link to a.txt/b, where a.txt is a file, can lead nowhere.
    if (errno == ENOENT || errno == ENOTDIR) return NonFile{NonFile::Kind::danglingLink, target};
    // Where the link leads cannot be looked at: reading through it tells why.
    return std::nullopt;
#else
    // QFileInfo follows links here, so a link to a folder is reported as a folder and a dangling
    // one as nothing.
    const QFileInfo info(path);
    if (info.isDir()) return NonFile{NonFile::Kind::folder, {}};
    if (info.exists() && !info.isFile()) return NonFile{NonFile::Kind::other, {}};
    return std::nullopt;
#endif
}

QString describeNonFile(const NonFile& inPlace) {
    switch (inPlace.kind) {
        case NonFile::Kind::folder:
            return QStringLiteral("a folder");
        case NonFile::Kind::danglingLink:
            return QStringLiteral("a symbolic link to %1, which does not exist")
                .arg(inPlace.target);
        case NonFile::Kind::loopingLink:
            return QStringLiteral("a symbolic link that loops");
        case NonFile::Kind::linkToNonFile:
            return QStringLiteral("a symbolic link to %1, which is not a file").arg(inPlace.target);
        case NonFile::Kind::other:
            break;
    }
    return QStringLiteral("something that is not a file");
}
