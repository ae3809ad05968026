// A dialog that dims the window it belongs to while it is open and closes, changing nothing,
// when one clicks the dimmed window beside it, as a dialog on a phone does. It never grows past
// the window it belongs to: its content scrolls or scales down instead.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

class QWidget;

class BackdropDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BackdropDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~BackdropDialog() override;

    // Showing also dims the parent's window and hiding lifts the dimming. The dialog is never
    // modal in Qt's sense: the dimmed cover takes every click and every key of the window behind
    // it instead, and gives the window's focus back when the dialog goes. A dialog that had the
    // keyboard as it hides activates its window again, the focus back where it was.
    void setVisible(bool visible) override;

    // The cover over the parent's window while the dialog is shown, or null.
    QWidget* backdrop() const { return backdrop_; }

    // How dark the cover makes the window.
    static QColor backdropColor();

    // The room a dialog has over `window`: the window less a margin at each side, as a phone's
    // dialogs keep (never below a small minimum).
    static QSize roomIn(const QWidget* window);
    // A dialog keeps this far from the window's left and right, and from its top and bottom.
    static constexpr int kWindowInsetX = 40;
    static constexpr int kWindowInsetY = 24;

  protected:
    // Fits the dialog into `room` when it opens and whenever its window is resized. By default
    // the dialog's largest size becomes the room (never below what its layout needs); a dialog
    // whose content scales overrides this.
    virtual void fitInto(QSize room);
    // Fits the dialog into its window again (its content changed); nothing without a parent.
    void fitToWindow();
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void liftBackdrop();

    QPointer<QWidget> backdrop_;
    QPointer<QWidget> watchedWindow_;
};
