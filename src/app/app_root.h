// The application root: the window that carries the theme, the language and the home page.
#pragma once

#include <QMainWindow>

class HomePage;
class MainFrame;
class PageStack;

class AppRoot : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the root after the catalogs are loaded: the theme switcher gets one theme per
    // character order and restores the remembered one, and the main frame becomes the home page.
    explicit AppRoot(QWidget* parent = nullptr);

    MainFrame* mainFrame() const { return mainFrame_; }
    // The home page's start tasks; the program starts them once the root is up.
    HomePage* homePage() const { return homePage_; }
    // The page stack; the home page is at the bottom and pages are pushed over it.
    PageStack* pages() const { return pages_; }

  protected:
    // Lays out what waits to be laid out, and runs deferred work, before the window paints on the
    // event loop's own turn; never inside another widget's event handler.
    bool event(QEvent* event) override;

  private:
    // Redraws everything in the new language.
    void onLocaleChanged();

    PageStack* pages_;
    MainFrame* mainFrame_;
    HomePage* homePage_;
};

// Shown in place of the whole application when start-up cannot go on (the translations cannot
// be read, the cloud SDK does not start): the error's text, centred.
class StartupErrorView : public QWidget {
    Q_OBJECT
  public:
    explicit StartupErrorView(const QString& error, QWidget* parent = nullptr);
    QString text() const;
};

// The application's font for a language code: the CJK sans face that draws that language's
// glyph forms, which also carries clean Latin letters.
QFont applicationFont(const QString& languageCode);
