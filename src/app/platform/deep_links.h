// Links that open the app: the one it was started with and those received while it runs.
// Only the iOS build registers link schemes; the desktop source never has a link.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class DeepLinkSource : public QObject {
    Q_OBJECT
  public:
    // The link that started the program, if any; errors of the platform count as no link.
    virtual std::optional<QString> initialLink() = 0;

  signals:
    // A link that arrived while the program runs.
    void linkReceived(const QString& link);
    // The platform reported a problem with the link stream; the stream goes on.
    void linkError(const QString& error);
};

class DesktopDeepLinkSource : public DeepLinkSource {
    Q_OBJECT
  public:
    std::optional<QString> initialLink() override { return std::nullopt; }
};

// The program's link source; the desktop one on first use.
DeepLinkSource& deepLinkSource();
// Replaces the program's link source (tests); returns the previous one.
std::shared_ptr<DeepLinkSource> setDeepLinkSource(std::shared_ptr<DeepLinkSource> replacement);
