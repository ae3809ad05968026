// The app's own calls to its native side: "appIconChannel" switches the launcher icon and
// "AppWidgetChannel" hands the home-screen widget its cookie and server. Only the iOS build has a
// native side; the desktop build logs the calls and records which were made.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "app/platform/secret.h"

inline constexpr char kAppIconChannel[] = "appIconChannel";
inline constexpr char kChangeIcon[] = "changeIcon";
inline constexpr char kAppWidgetChannel[] = "AppWidgetChannel";
inline constexpr char kSetAppWidgetCookie[] = "setAppWidgetCookie";
inline constexpr char kSetAppWidgetServer[] = "setAppWidgetServer";

class AppChannels {
  public:
    virtual ~AppChannels() = default;
    // "changeIcon" on "appIconChannel" with the icon's name; returns once the native side answered.
    virtual void changeIcon(const QString& iconName) = 0;
    // "setAppWidgetCookie" on "AppWidgetChannel": the cookie is a login credential of the user's
    // game account, so implementations never log or keep it.
    virtual void setAppWidgetCookie(const Secret& cookie) = 0;
    // "setAppWidgetServer" on "AppWidgetChannel" with the game server's id.
    virtual void setAppWidgetServer(const QString& serverId) = 0;
};

// A call as the desktop build records it: channel, method and the argument as it may be shown
// (the cookie only as "(set)" or "(not set)").
struct ChannelCall {
    QString channel;
    QString method;
    QString shownArgument;

    friend bool operator==(const ChannelCall&, const ChannelCall&) = default;
};

class DesktopAppChannels : public AppChannels {
  public:
    void changeIcon(const QString& iconName) override;
    void setAppWidgetCookie(const Secret& cookie) override;
    void setAppWidgetServer(const QString& serverId) override;

    // The calls made so far, oldest first.
    const QList<ChannelCall>& calls() const { return calls_; }

  private:
    void record(ChannelCall call);
    QList<ChannelCall> calls_;
};

// The program's channels; the desktop ones on first use.
AppChannels& appChannels();
// Replaces the program's channels (tests); returns the previous ones.
std::shared_ptr<AppChannels> setAppChannels(std::shared_ptr<AppChannels> replacement);
