#include "app/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/keyboard/in_view.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/line_ends.h"

namespace {
constexpr int kSidePadding = 16;
constexpr int kOutlineWidth = 2;
constexpr double kApart = 3.0;
constexpr double kReadable = 4.5;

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

SnackBarContent SnackBarContent::untilDismissed(MessageWords words, const QColor& background) {
    SnackBarContent content = untilDismissed(words(), background);
    content.words = std::move(words);
    return content;
}

SnackBarContent SnackBarContent::told(MessageWords words) {
    SnackBarContent content;
    content.text = words();
    content.words = std::move(words);
    return content;
}

SnackBar::SnackBar(const SnackBarContent& content, QWidget* parent)
    : QWidget(parent),
      content_(content),
      fill_(ownFill(content)),
      label_(new QLabel(line_ends::keptTogether(content.text), this)) {
    // A message lies over the window's bottom: a control the keyboard brings into view must not
    // lie under it.
    in_view::floatsOverPages(this);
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
    return content_.text;
}

void SnackBar::retell() {
    if (!content_.words) return;
    content_.text = content_.words();
    label_->setText(line_ends::keptTogether(content_.text));
    updateGeometry();
}

void SnackBar::standApartFrom(const QColor& page) {
    const QColor own = ownFill(content_);
    // The white text reads on the fill, and the fill stands apart from the page: darker shades
    // of the fill's own hue serve both on a light or middling page.
    QColor shown;
    QColor readable;
    for (int step = 0; step <= 40; ++step) {
        const QColor shade = step == 0 ? own : own.darker(100 + 10 * step);
        if (theme::contrastRatio(shade, Qt::white) < kReadable) continue;
        if (!readable.isValid()) readable = shade;
        if (theme::contrastRatio(shade, page) >= kApart) {
            shown = shade;
            break;
        }
    }
    QColor rim;
    if (!shown.isValid()) {
        // A page this dark is within 3:1 of every fill that white text reads on: the fill stays
        // as near its own colour as the text allows, and its edge is marked by a tint of it,
        // light enough to stand apart (or, failing that, a shade dark enough).
        shown = readable.isValid() ? readable : QColor(Qt::black);
        for (int step = 0; step <= 10 && !rim.isValid(); ++step) {
            for (const QColor& towards : {QColor(Qt::white), QColor(Qt::black)}) {
                const double part = step / 10.0;
                const QColor tint =
                    QColor::fromRgbF(float(own.redF() + (towards.redF() - own.redF()) * part),
                                     float(own.greenF() + (towards.greenF() - own.greenF()) * part),
                                     float(own.blueF() + (towards.blueF() - own.blueF()) * part));
                if (theme::contrastRatio(tint, page) >= kApart) {
                    rim = tint;
                    break;
                }
            }
        }
    }
    if (shown != fill_ || rim != outline_) {
        fill_ = shown;
        outline_ = rim;
        update();
    }
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!outline_.isValid()) {
        painter.fillRect(rect(), fill_);
        return;
    }
    painter.fillRect(rect(), outline_);
    painter.fillRect(rect().adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth),
                     fill_);
}
