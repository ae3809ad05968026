#include "app/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kSidePadding = 16;
}  // namespace

SnackBarContent SnackBarContent::untilDismissed(const QString& text, const QColor& background) {
    SnackBarContent content;
    content.text = text;
    content.background = background;
    content.duration = kOneDay;
    content.actionLabel = QStringLiteral("×");
    content.actionColor = Qt::white;
    return content;
}

SnackBarContent SnackBarContent::standingUntilDismissed(const QString& text,
                                                        const QColor& background) {
    SnackBarContent content = untilDismissed(text, background);
    content.standing = true;
    return content;
}

SnackBar::SnackBar(const SnackBarContent& content, QWidget* parent)
    : QWidget(parent), content_(content), label_(new QLabel(content.text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSidePadding, 6, 8, 6);
    row->setSpacing(8);
    label_->setWordWrap(true);
    QPalette textPalette = label_->palette();
    textPalette.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(textPalette);
    QFont font = label_->font();
    font.setPixelSize(14);
    label_->setFont(font);
    row->addWidget(label_, 1);
    if (!content.actionLabel.isEmpty()) {
        action_ = new QPushButton(content.actionLabel, this);
        action_->setFlat(true);
        action_->setCursor(Qt::PointingHandCursor);
        action_->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px;"
                           " font-size: 18px; background: transparent; }"
                           "QPushButton:hover { background: rgba(255, 255, 255, 30);"
                           " border-radius: 4px; }")
                .arg(content.actionColor.name(QColor::HexArgb)));
        connect(action_, &QPushButton::clicked, this, &SnackBar::actionTriggered);
        row->addWidget(action_, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinHeight);
    setAttribute(Qt::WA_StyledBackground, false);
}

QString SnackBar::text() const {
    return label_->text();
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(
        rect(), content_.background.isValid() ? content_.background : QColor(0x32, 0x30, 0x33));
}
