#include "app/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/theme/theme_switcher.h"

namespace {
constexpr int kSidePadding = 16;

// The content's own fill: its colour, or the dark grey of a plain message.
QColor ownFill(const SnackBarContent& content) {
    return content.background.isValid() ? content.background : QColor(0x32, 0x30, 0x33);
}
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

SnackBar::SnackBar(const SnackBarContent& content, QWidget* parent)
    : QWidget(parent),
      content_(content),
      fill_(ownFill(content)),
      label_(new QLabel(content.text, this)) {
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

void SnackBar::standApartFrom(const QColor& page) {
    constexpr double kApart = 3.0;
    constexpr double kReadable = 4.5;
    const QColor own = ownFill(content_);
    // The white text reads on the fill, and the fill stands apart from the page: darker shades
    // of the fill's own hue serve both.
    QColor shown = own;
    for (int step = 1; step <= 40; ++step) {
        if (theme::contrastRatio(shown, Qt::white) >= kReadable &&
            theme::contrastRatio(shown, page) >= kApart) {
            break;
        }
        shown = own.darker(100 + 10 * step);
    }
    if (shown != fill_) {
        fill_ = shown;
        update();
    }
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
}
