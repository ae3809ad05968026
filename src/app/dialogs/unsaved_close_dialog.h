// The question the window asks when it is closed with changes it could not save: close without
// them, or keep the window open so that they are written once saving works again.
#pragma once

#include "app/widgets/backdrop_dialog.h"

class QLabel;
class QPushButton;

class UnsavedCloseDialog : public BackdropDialog {
    Q_OBJECT
  public:
    // `reason` says why the changes could not be written; accepting means closing without them.
    // Keeping the window open is the default, also for Esc and a click beside the dialog.
    UnsavedCloseDialog(const QString& reason, QWidget* parent);

    QPushButton* keepOpenButton() const { return keepOpen_; }
    QPushButton* closeButton() const { return close_; }

  protected:
    // As wide as a comfortable line of the text, or the room; as tall as the text is at that
    // width, so no line is cut.
    void fitInto(QSize room) override;

  private:
    QLabel* text_;
    QPushButton* keepOpen_;
    QPushButton* close_;
};
