// Short messages that appear for a moment and go away by themselves ("Copied").
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

// How a toast looks; the defaults are the program's one toast look: one second, centred, grey
// with white text of 16 pixels.
struct ToastStyle {
    int durationMs = 1000;
    QColor background = QColor::fromRgba(0xFF9E9E9E);
    QColor textColor = Qt::white;
    int fontPixelSize = 16;

    friend bool operator==(const ToastStyle&, const ToastStyle&) = default;
};

class Toast : public QObject {
    Q_OBJECT
  public:
    // Shows the message for the style's duration and emits shown().
    virtual void show(const QString& message, const ToastStyle& style = {}) = 0;

  signals:
    void shown(const QString& message);
};

// A label centred over a window, gone after the duration. Without a window to show it on (no
// host given and no active window) only shown() tells of it.
class WidgetToast : public Toast {
    Q_OBJECT
  public:
    // Shows toasts over the host's window; with no host, over the active window of the moment.
    explicit WidgetToast(QWidget* host = nullptr) : host_(host) {}
    void show(const QString& message, const ToastStyle& style = {}) override;

  private:
    QPointer<QWidget> host_;
    QPointer<QWidget> current_;  // the toast on screen, replaced by the next one
};

// The program's toast; a WidgetToast over the active window on first use.
Toast& toast();
// Replaces the program's toast (tests, or the main window installing one over itself); returns
// the previous one.
std::shared_ptr<Toast> setToast(std::shared_ptr<Toast> replacement);
