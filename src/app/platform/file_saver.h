// Saves bytes as a file in the user's Downloads folder (the damage card as PNG).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Why a file could not be saved, as the player is told it.
enum class SaveProblem {
    none,
    noFolder,     // the folder is missing and could not be made
    readOnly,     // the folder may not be written to (no permission, read-only disk)
    diskFull,     // no room was left for the file
    writeFailed,  // any other failure to write
    noFreeName,   // every numbered name is taken
};

struct SavedFile {
    QString path;   // the file written, when it worked
    QString error;  // why nothing was written, when it did not: the system's words, for the log
    SaveProblem problem = SaveProblem::none;
    QString where;  // the file or folder that could not be written, when it did not

    bool ok() const { return error.isEmpty(); }
};

class FileSaver {
  public:
    virtual ~FileSaver() = default;
    // Writes the bytes as "<name>.<extension>". An existing file is never replaced: the next
    // free "<name> (1).<extension>", "(2)" ... is taken instead. Failures come back as text only.
    virtual SavedFile save(const QString& name, const QByteArray& bytes,
                           const QString& extension) = 0;
};

// A file name made safe to use inside one folder: no separators, no "..", no control or
// reserved characters, not empty, at most 120 characters.
QString safeFileName(const QString& name);

class DownloadsFileSaver : public FileSaver {
  public:
    // Saves into the folder; by default the user's Downloads folder.
    explicit DownloadsFileSaver(QString folder = downloadsFolder());
    SavedFile save(const QString& name, const QByteArray& bytes, const QString& extension) override;

    // The user's Downloads folder as the system names it.
    static QString downloadsFolder();

  private:
    QString folder_;
};

// The program's file saver; the Downloads one on first use.
FileSaver& fileSaver();
// Replaces the program's file saver (tests); returns the previous one.
std::shared_ptr<FileSaver> setFileSaver(std::shared_ptr<FileSaver> replacement);
