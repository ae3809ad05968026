// Stand-ins for the platform services in tests: each records what it was asked and answers as
// the test sets it up. Install them with the set...() function of the service.
#pragma once

#include <QTimer>

#include "app/platform/app_channels.h"
#include "app/platform/clipboard.h"
#include "app/platform/cloud_core.h"
#include "app/platform/deep_links.h"
#include "app/platform/file_saver.h"
#include "app/platform/in_app_review.h"
#include "app/platform/secure_store.h"
#include "app/platform/share_sheet.h"
#include "app/platform/toast.h"
#include "app/platform/url_opener.h"

class MemoryClipboard : public Clipboard {
  public:
    std::optional<QString> text() const override { return content; }
    bool setText(const QString& text) override {
        ++writes;
        if (failWrites) return false;
        content = text;
        return true;
    }

    std::optional<QString> content;  // nothing: the clipboard holds no text
    bool failWrites = false;
    int writes = 0;
};

// A credential store in memory whose writes can be made to fail.
class MemorySecureStore : public SecureStore {
  public:
    std::optional<Secret> read(const QString& name) const override {
        const auto it = secrets.constFind(name);
        if (it == secrets.constEnd()) return std::nullopt;
        return it.value();
    }
    bool write(const QString& name, const Secret& secret) override {
        if (failWrites) return false;
        secrets.insert(name, secret);
        ++writes;
        return true;
    }
    bool remove(const QString& name) override {
        if (failWrites) return false;
        secrets.remove(name);
        ++writes;
        return true;
    }

    bool persistent() const override { return keepsAcrossRuns; }

    QHash<QString, Secret> secrets;
    // Whether the store stands for a lasting one, as the platform's keychain is.
    bool keepsAcrossRuns = true;
    // When set, every write and remove fails and changes nothing.
    bool failWrites = false;
    // Number of successful writes and removes.
    int writes = 0;
};

// Opens nothing; applies the desktop rule to decide what it would have opened.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool canOpen(const QUrl& url) const override { return isWebAddress(url); }
    bool open(const QUrl& url) override {
        if (!isWebAddress(url)) {
            refused.append(url);
            return false;
        }
        opened.append(url);
        return systemSucceeds;
    }

    QList<QUrl> opened;   // handed to the "system"
    QList<QUrl> refused;  // not web addresses
    bool systemSucceeds = true;
};

class RecordingCloudCore : public CloudCore {
  public:
    std::optional<QString> initialize(const CloudOptions& options) override {
        initializedWith.append(options);
        return failure;
    }

    QList<CloudOptions> initializedWith;
    std::optional<QString> failure;  // the answer of every initialize()
};

class FakeInAppReview : public InAppReview {
  public:
    bool isAvailable() const override {
        ++availabilityChecks;
        return available;
    }
    void requestReview() override { ++requests; }

    bool available = true;
    mutable int availabilityChecks = 0;
    int requests = 0;
};

class FakeDeepLinkSource : public DeepLinkSource {
    Q_OBJECT
  public:
    std::optional<QString> initialLink() override {
        ++initialLinkRequests;
        return startLink;
    }
    // A link arriving while the program runs.
    void deliver(const QString& link) { emit linkReceived(link); }
    // The platform's stream reporting an error.
    void fail(const QString& error) { emit linkError(error); }

    std::optional<QString> startLink;
    int initialLinkRequests = 0;
};

// Records the calls with their real arguments, the cookie included, for tests to check.
class RecordingAppChannels : public AppChannels {
  public:
    void changeIcon(const QString& iconName) override {
        calls.append({kAppIconChannel, kChangeIcon, iconName});
    }
    void setAppWidgetCookie(const Secret& cookie) override {
        calls.append({kAppWidgetChannel, kSetAppWidgetCookie, cookie.redacted()});
        cookies.append(cookie);
    }
    void setAppWidgetServer(const QString& serverId) override {
        calls.append({kAppWidgetChannel, kSetAppWidgetServer, serverId});
    }

    QList<ChannelCall> calls;
    QList<Secret> cookies;
};

// Answers every share with `result` on the next turn of the event loop.
class FakeShareSheet : public ShareSheet {
  public:
    struct Share {
        QList<ShareFile> files;
        QString subject;
        QString text;
    };

    void shareFiles(const QList<ShareFile>& files, const QString& subject, const QString& text,
                    ShareCallback done) override {
        shares.append({files, subject, text});
        QTimer::singleShot(0, &lifetime_, [done = std::move(done), answer = result] {
            if (done) done(answer);
        });
    }

    QList<Share> shares;
    ShareResult result{ShareStatus::success, {}};

  private:
    QObject lifetime_;
};

class RecordingToast : public Toast {
    Q_OBJECT
  public:
    void show(const QString& message, const ToastStyle& style = {}) override {
        messages.append(message);
        styles.append(style);
        emit shown(message);
    }

    QStringList messages;
    QList<ToastStyle> styles;
};

// Writes nothing; answers `path`-like results so the flow around the saver can be tested.
class RecordingFileSaver : public FileSaver {
  public:
    struct Save {
        QString name;
        QByteArray bytes;
        QString extension;
    };

    SavedFile save(const QString& name, const QByteArray& bytes,
                   const QString& extension) override {
        saves.append({name, bytes, extension});
        if (failure) return {{}, *failure, failureProblem, QStringLiteral("/downloads")};
        return {
            QStringLiteral("/downloads/") + safeFileName(name) + QStringLiteral(".") + extension,
            {},
            SaveProblem::none,
            {}};
    }

    QList<Save> saves;
    std::optional<QString> failure;  // when set, every save fails with this text
    SaveProblem failureProblem = SaveProblem::writeFailed;  // ... and this problem
};
