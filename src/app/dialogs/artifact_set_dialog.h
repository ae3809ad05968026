// The artifact set selection dialog of one of the artifact panel's two set slots.
#pragma once

#include <QString>
#include <QStringList>

#include "app/widgets/backdrop_dialog.h"
#include "core/components/editor/editor_models.h"

class GlobalState;
class QPushButton;

// The set selection dialog of one slot: one option per set, named after the set.
class ArtifactSetDialog : public BackdropDialog {
    Q_OBJECT
  public:
    ArtifactSetDialog(GlobalState& state, editor::SetSlot slot, QWidget* parent = nullptr);
    // The option of the set named `setName`, or null.
    QPushButton* option(const QString& setName) const;
    // The options' set names in dialog order.
    QStringList optionNames() const;
};
