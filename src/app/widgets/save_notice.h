// The messages about preferences that cannot be saved, shown in the window's snack bars.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace save_notice {

// The red of the lasting save messages.
inline const QColor kFailureColor{0xF4, 0x43, 0x36};

// Tells the player, in a message that lasts until dismissed or until saving works again, that
// the write behind `lead` (what the player's action came to) failed, naming the file and why
// when the store said so. Counts as telling of the failure in force (see SaveStatus).
void tellWriteFailed(QWidget* from, const QString& lead);

}  // namespace save_notice
