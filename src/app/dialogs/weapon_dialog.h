// The weapon selection dialog the weapon panel opens from its image.
#pragma once

#include <QString>
#include <QStringList>

#include "app/widgets/backdrop_dialog.h"

class GlobalState;
class QPushButton;
class QScrollArea;

// The weapon selection dialog: one option per weapon of the sections of the character current
// when it opens, each named after its id or type key; pressing one chooses it and closes.
class WeaponDialog : public BackdropDialog {
    Q_OBJECT
  public:
    WeaponDialog(GlobalState& state, QWidget* parent = nullptr);
    // The options' ids (or type keys) in dialog order.
    QStringList optionIds() const;
    // The option of `id`, or null.
    QPushButton* option(const QString& id) const;

  protected:
    // On a window too narrow for a picture and the longest name side by side, the pictures
    // get smaller so that every name shows whole.
    void fitInto(QSize room) override;

  private:
    GlobalState& state_;
    QScrollArea* scroll_;
};
