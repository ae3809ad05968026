// The system's share sheet for files (the damage card on Android and iOS). The desktop build has
// none: every share ends "unavailable".
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

struct ShareFile {
    QByteArray bytes;
    QString type;  // the file's type as the sheet shows it, "PNG" for the damage card
    QString name;  // a suggested file name; may be empty
};

enum class ShareStatus { success, dismissed, unavailable };

// "success", "dismissed" or "unavailable", as the share flow logs it.
QString shareStatusName(ShareStatus status);

struct ShareResult {
    ShareStatus status = ShareStatus::unavailable;
    // The platform's own text naming the target the user chose; empty when there is none.
    QString raw;
};

using ShareCallback = std::function<void(const ShareResult&)>;

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Shows the sheet for the files; `done` runs later on the UI thread, never inside this call.
    virtual void shareFiles(const QList<ShareFile>& files, const QString& subject,
                            const QString& text, ShareCallback done) = 0;
};

class DesktopShareSheet : public ShareSheet {
  public:
    void shareFiles(const QList<ShareFile>& files, const QString& subject, const QString& text,
                    ShareCallback done) override;

  private:
    QObject lifetime_;  // parent of the queued answers, so none comes after the sheet is gone
};

// The program's share sheet; the desktop one on first use.
ShareSheet& shareSheet();
// Replaces the program's share sheet (tests); returns the previous one.
std::shared_ptr<ShareSheet> setShareSheet(std::shared_ptr<ShareSheet> replacement);
