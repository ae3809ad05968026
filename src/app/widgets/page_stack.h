// The stack of full pages pushed over the home page, which shows the top one.
#pragma once

#include <QStackedWidget>

class PageStack : public QStackedWidget {
    Q_OBJECT
  public:
    // `home` is the bottom page, never popped; the stack owns it.
    explicit PageStack(QWidget* home, QWidget* parent = nullptr);

    // The stack that shows `widget`, or null when it is not on one.
    static PageStack* of(const QWidget* widget);

    // Shows `page` over the current one; the stack owns it.
    void push(QWidget* page);
    // Closes the top page (deleted) unless only the home page is left; false then.
    bool pop();
    // Closes every page above the home page.
    void popToHome();
    bool canPop() const { return count() > 1; }
    QWidget* home() const { return widget(0); }
    QWidget* top() const { return currentWidget(); }

  signals:
    void pushed(QWidget* page);
    void popped();
};

// Opens `page` over the page that shows `from`; when `from` is on no stack (a panel shown on its
// own), the page opens as a window of its own that deletes itself when closed.
void openPage(QWidget* from, QWidget* page);
