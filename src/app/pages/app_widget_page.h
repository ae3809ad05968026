// The iOS home-screen widget's settings: the user's game cookie and the game server of the
// account, stored here and handed to the widget's native side.
#pragma once

#include <QPointer>
#include <array>

#include "app/platform/secret.h"
#include "app/widgets/page.h"

class QDialog;
class QPlainTextEdit;
class QPushButton;

// A game server the widget can read from; its index in kSuldaneServers is what is stored.
struct SuldaneServer {
    int index;
    const char* id;
    const char* label;
};

inline constexpr std::array<SuldaneServer, 6> kSuldaneServers{{
    {0, "cn_gf01", "CN"},
    {1, "cn_qd01", "Bilibili"},
    {2, "os_asia", "Asia"},
    {3, "os_euro", "Euro"},
    {4, "os_usa", "USA"},
    {5, "os_cht", "CHT"},
}};

class AppWidgetPage : public Page {
    Q_OBJECT
  public:
    // Preferences key of the stored server index, and the name of the cookie in the credential
    // store (and of the plain preference it was kept under before).
    static constexpr char kServerKey[] = "server";
    static constexpr char kCookieName[] = "cookie";

    explicit AppWidgetPage(QWidget* parent = nullptr);

    // Loads the stored cookie and server into the page; a cookie still kept among the plain
    // preferences is moved into the credential store on the way.
    void fetchserverstaus();
    // Opens the server picker at the bottom of the window; each label it selects becomes the
    // page's server at once.
    void showPicker();
    // Stores the server and the cookie; on iOS also hands both to the widget and closes the page.
    // A failed store ends it there, with the page left open.
    void save();

    const SuldaneServer& server() const { return kSuldaneServers[serverIndex_]; }
    int serverIndex() const { return serverIndex_; }
    // The picker while it is open.
    QDialog* picker() const { return picker_; }

  private:
    void setServerIndex(int index);

    Secret cookie_;
    int serverIndex_ = 0;
    QPlainTextEdit* cookieField_;
    QPushButton* serverButton_;
    QPointer<QDialog> picker_;
};
