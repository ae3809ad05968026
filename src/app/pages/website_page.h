// The toolbox, which the drawer opens over the main frame: three tabs, each a community site of
// the game in a plain colour with its picture and a button that opens the site in the browser.
// The tabs switch by the tab bar (a click, or Left and Right on the focused bar), a sideways drag,
// or Ctrl+Tab and Ctrl+Shift+Tab anywhere on the page; the page always opens on the first.
#pragma once

#include <QList>
#include <QUrl>

#include "app/widgets/page.h"

class QPushButton;
class TabBar;
class TabView;
class WebPicture;

class WebsitePage : public Page {
    Q_OBJECT
  public:
    // The page under the title "Suldane toolbox", translated, with the sites of appSettings().
    explicit WebsitePage(QWidget* parent = nullptr);

    TabBar* tabBar() const { return tabBar_; }
    TabView* tabView() const { return tabView_; }
    // The button and picture of tab `index`, in tab order.
    QPushButton* siteButton(int index) const { return buttons_.value(index); }
    WebPicture* picture(int index) const { return pictures_.value(index); }
    // The address the button of tab `index` opens.
    QUrl siteAddress(int index) const { return addresses_.value(index); }
    // The width each picture is given for a window `height` high, before it is fitted to the
    // room the tab has.
    static int pictureWidthFor(int tab, int height);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void fitPictures();

    TabBar* tabBar_;
    TabView* tabView_;
    QList<QPushButton*> buttons_;
    QList<WebPicture*> pictures_;
    QList<QUrl> addresses_;
};
