#include "app/dialogs/unsaved_close_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/keyboard/focus_ring.h"
#include "app/l10n/localization.h"
#include "app/widgets/line_ends.h"

namespace {

// The dialog's width where the window leaves room for it: lines of a readable length.
constexpr int kPreferredWidth = 520;

}  // namespace

UnsavedCloseDialog::UnsavedCloseDialog(const QString& reason, QWidget* parent)
    : BackdropDialog(parent),
      text_(new QLabel(this)),
      keepOpen_(new QPushButton(this)),
      close_(new QPushButton(this)) {
    setObjectName(QStringLiteral("unsavedCloseDialog"));
    setWindowTitle(l10n::t("Your latest changes could not be saved."));
    text_->setObjectName(QStringLiteral("unsavedCloseText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    // No paragraph of the question leaves a lone fragment on its last line.
    text_->setText(line_ends::keptTogether(
        l10n::t("Your latest changes could not be saved.") + QLatin1Char('\n') + reason +
        QLatin1Char('\n') +
        l10n::t("Keep the window open to have them saved once saving works again.")));
    keepOpen_->setObjectName(QStringLiteral("keepWindowOpen"));
    keepOpen_->setText(l10n::t("Keep the window open"));
    close_->setObjectName(QStringLiteral("closeWithoutSaving"));
    close_->setText(l10n::t("Close without saving"));
    // Return and Enter press the focused button as Space does (the button acts as the key comes
    // up); keeping the window open is what they press until the player moves the focus.
    keepOpen_->setDefault(true);
    keepOpen_->setAutoDefault(true);
    close_->setAutoDefault(true);
    // A single key closes the window or keeps it, so where that key acts is marked from the
    // start, however the question came.
    focus_ring::markFirstFocusAlways(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    buttons->addWidget(keepOpen_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text_);
    column->addSpacing(12);
    column->addLayout(buttons);
    connect(keepOpen_, &QPushButton::clicked, this, &QDialog::reject);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    keepOpen_->setFocus();
}

void UnsavedCloseDialog::fitInto(QSize room) {
    BackdropDialog::fitInto(room);
    QLayout* column = layout();
    column->activate();
    const int width =
        std::min(std::max(kPreferredWidth, column->minimumSize().width()), room.width());
    const int height =
        column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height();
    resize(width, std::min(height, room.height()));
}
