// A dialog that dims the window it belongs to while it is open and closes, changing nothing,
// when one clicks the dimmed window beside it, as a dialog on a phone does.
#pragma once

#include <QDialog>
#include <QPointer>

class QWidget;

class BackdropDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BackdropDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~BackdropDialog() override;

    // Showing also dims the parent's window and hiding lifts the dimming. The dialog is never
    // modal: the dimmed cover takes every click of the window behind it.
    void setVisible(bool visible) override;

    // The cover over the parent's window while the dialog is shown, or null.
    QWidget* backdrop() const { return backdrop_; }

    // How dark the cover makes the window.
    static QColor backdropColor();

  private:
    void liftBackdrop();

    QPointer<QWidget> backdrop_;
};
