// Full pages pushed over the home page: the stack that shows the top one, and the page frame with
// its app bar (back button, title, actions) and body.
#pragma once

#include <QPointer>
#include <QStackedWidget>

class AppBar;
class QLabel;
class QVBoxLayout;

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

// A pushed page: an app bar with the back button and the title, and the body below it.
class Page : public QWidget {
    Q_OBJECT
  public:
    explicit Page(const QString& title, QWidget* parent = nullptr);

    // Puts `body` under the app bar (the page owns it), in place of the previous body.
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    AppBar* appBar() const { return appBar_; }
    void setTitle(const QString& title);
    QString title() const;

  public slots:
    // Closes the page: pops it off its stack, or closes its own window.
    void close();

  private:
    AppBar* appBar_;
    QLabel* title_;
    QVBoxLayout* column_;
    QPointer<QWidget> body_;
};
