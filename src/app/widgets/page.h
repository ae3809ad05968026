// The frame of a full page pushed over the home page: its app bar (back button, title, actions)
// and its body.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppBar;
class QLabel;
class QVBoxLayout;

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
