// The artifact set selection dialog of one of the artifact panel's two set slots.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/components/editor/editor_models.h"

class GlobalState;
class QPushButton;

// The set selection dialog of one slot: one option per set, named after the set.
class ArtifactSetDialog : public QDialog {
    Q_OBJECT
  public:
    ArtifactSetDialog(GlobalState& state, editor::SetSlot slot, QWidget* parent = nullptr);
    // The option of the set named `setName`, or null.
    QPushButton* option(const QString& setName) const;
    // The options' set names in dialog order.
    QStringList optionNames() const;
};
