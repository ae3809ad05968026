// Hands web addresses to the user's browser. Only http and https go out: an address from a
// translation file or a server reply must not start a local program or open a local file.
#pragma once

#include <QUrl>
#include <memory>

// True for a valid http or https address with a host: the only addresses opened.
bool isWebAddress(const QUrl& url);

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Whether open() would hand this address to the system.
    virtual bool canOpen(const QUrl& url) const = 0;
    // Hands a web address to the system's default browser. Anything else is refused and logged
    // (by scheme only). False when refused or when the system could not open it.
    virtual bool open(const QUrl& url) = 0;
};

// The desktop opener, through QDesktopServices::openUrl.
class DesktopUrlOpener : public UrlOpener {
  public:
    bool canOpen(const QUrl& url) const override { return isWebAddress(url); }
    bool open(const QUrl& url) override;
};

// The program's URL opener; the desktop one on first use.
UrlOpener& urlOpener();
// Replaces the program's URL opener (tests); returns the previous one.
std::shared_ptr<UrlOpener> setUrlOpener(std::shared_ptr<UrlOpener> replacement);
