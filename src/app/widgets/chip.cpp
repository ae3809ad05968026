/*
 * Measures and paints a small label that can be checked, and runs one tooltip label shared by all
 * chips. Sizing and painting must agree, so the size hints, heightForWidth and paintEvent build on
 * the same constants and the same wrappingText. A setter that changes what takes up room calls
 * updateGeometry as well as update; a colour setter only repaints. For tips, event reacts to help,
 * leave, press, hide and text changes, showTooltip fills and places the label, and the recorded
 * owner decides which chip may hide it.
 */
#include "app/widgets/chip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "app/theme/theme_switcher.h"

namespace {
constexpr int kHeight = 32;
constexpr int kRadius = 8;
constexpr int kPadding = 12;
constexpr int kAvatar = 22;
constexpr int kGap = 6;
}  // namespace

Chip::Chip(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setText(text);
    // An info chip is not checkable, so isSelected stays false for it even after
    // setSelected(true).
    setCheckable(kind != Kind::info);
    setCursor(kind == Kind::info ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(kind == Kind::info ? Qt::NoFocus : Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A toggle chip makes room for its check mark only while selected.
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

void Chip::setAvatar(const QPixmap& avatar) {
    avatar_ = avatar;
    updateGeometry();
    update();
}

void Chip::setLabelPicture(const QPixmap& picture) {
    labelPicture_ = picture;
    updateGeometry();
    update();
}

void Chip::setSelectedColor(const QColor& color) {
    selectedColor_ = color;
    update();
}

void Chip::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

int Chip::textStart(bool selected) const {
    // A selected toggle chip shows its check mark where the avatar would be.
    const bool mark = !avatar_.isNull() || (kind_ == Kind::toggle && selected);
    // With a mark the text starts at 12 + 22 + 6 - 4 = 36, without one at 12. The 4 is taken off
    // because the mark is drawn 4 pixels into the left padding.
    return mark ? kPadding + kAvatar + kGap - 4 : kPadding;
}

QRect Chip::textBox(int chipWidth) const {
    // The text may run 4 pixels into the right padding: a chip 100 wide without a mark leaves 100
    // - 12 - 12 + 4 = 80. The width stays at least 1 however narrow the chip.
    return QRect(textStart(), 0, std::max(1, chipWidth - textStart() - kPadding + 4), kHeight);
}

QString Chip::wrappingText() const {
    QString shown = text();
    static const QChar kZeroWidthSpace(0x200B);
    // Going backwards keeps the indexes still to be visited valid after an insertion. Starting at
    // the last character but one makes i + 1 exist, and texts shorter than two characters skip the
    // loop.
    for (qsizetype i = shown.size() - 2; i >= 0; --i) {
        if (shown[i] == QLatin1Char(',') && !shown[i + 1].isSpace()) {
            shown.insert(i + 1, kZeroWidthSpace);
        }
    }
    return shown;
}

QSize Chip::sizeHint() const {
    return sizeHintWhile(isSelected());
}

QSize Chip::unselectedSizeHint() const {
    return sizeHintWhile(false);
}

QSize Chip::sizeHintWhile(bool selected) const {
    // Logical pixels, so a high-density picture takes the room it is drawn in; without a picture
    // the height is 0 and kHeight wins below.
    const QSize picture = labelPicture_.deviceIndependentSize().toSize();
    const int content =
        labelPicture_.isNull() ? fontMetrics().horizontalAdvance(text()) : picture.width();
    // For a text 50 wide, a toggle chip without an avatar is 12 + 12 + 50 = 74 wide unselected and
    // 36 + 12 + 50 = 98 selected. A picture 30 high makes the chip 38 high.
    return {textStart(selected) + kPadding + content, std::max(kHeight, picture.height() + 8)};
}

QSize Chip::minimumSizeHint() const {
    // Narrower than its text, the chip wraps it; its longest unbreakable part sets the least width.
    // Breaks are where the text may wrap: at spaces, and between most Chinese and Japanese
    // characters. A chip labelled by a picture never wraps.
    if (!labelPicture_.isNull()) return sizeHint();
    int widest = 0;
    const QFontMetrics metrics = fontMetrics();
    const QString shown = wrappingText();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
    qsizetype start = 0;
    // The finder returns -1 past the last boundary, which ends the loop. Each piece is trimmed,
    // since a space at a break needs no room on the line.
    for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
        widest =
            std::max(widest, metrics.horizontalAdvance(shown.mid(start, end - start).trimmed()));
        start = end;
    }
    // Capped by the one-line width, so the minimum never exceeds the preferred width.
    return {std::min(sizeHint().width(), textStart() + kPadding + widest), kHeight};
}

int Chip::heightForWidth(int width) const {
    if (width >= sizeHint().width() || !labelPicture_.isNull()) return sizeHint().height();
    const QRect box = textBox(width);
    // The height of 10000 only gives the wrapped lines room; the returned rectangle is as high as
    // they need.
    const QRect wrapped = fontMetrics().boundingRect(
        QRect(box.x(), 0, box.width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, wrappingText());
    // Keeps the spare height a single line has: with a font 16 high, two lines of 32 give 32 + 32
    // - 16 = 48.
    return std::max(kHeight, wrapped.height() + kHeight - fontMetrics().height());
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // Half a pixel in, the one-pixel outline covers whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);

    QColor fill = Qt::transparent;
    if (isSelected()) {
        fill = selectedColor_.isValid() ? selectedColor_ : theme::secondary(pal);
    } else if (background_.isValid()) {
        fill = background_;
    }
    painter.fillPath(shape, fill);
    // The overlay goes on top of the fill, so hovering shows on selected and coloured chips too,
    // and more strongly while pressed.
    if (kind_ != Kind::info && hovered_ && isEnabled()) {
        QColor overlay = theme::onSurface(pal);
        overlay.setAlphaF(isDown() ? 0.12f : 0.08f);
        painter.fillPath(shape, overlay);
    }
    if (!isSelected() && !background_.isValid()) {
        painter.setPen(QPen(pal.color(QPalette::Mid), 1));
        painter.drawPath(shape);
    }

    // From here x must advance exactly as textStart counts, or the text is drawn in another width
    // than it was measured for. An avatar takes precedence over the check mark.
    int x = kPadding;
    const int top = (height() - kAvatar) / 2;
    const QColor textColor =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (!avatar_.isNull()) {
        QPainterPath clip;
        clip.addEllipse(QRectF(x - 4, top, kAvatar, kAvatar));
        // The round clip is undone by restore; otherwise it would cut off the label drawn next.
        painter.save();
        painter.setClipPath(clip);
        painter.drawPixmap(QRect(x - 4, top, kAvatar, kAvatar), avatar_);
        painter.restore();
        x += kAvatar + kGap - 4;
    } else if (kind_ == Kind::toggle && isSelected()) {
        QPen pen(textColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        // The same centre as the avatar circle: 12 + 11 - 4 = 19 pixels from the left.
        const QPointF c(x + kAvatar / 2.0 - 4, height() / 2.0);
        painter.drawPolyline(QPolygonF{c + QPointF(-6, 0), c + QPointF(-2, 4), c + QPointF(6, -5)});
        x += kAvatar + kGap - 4;
    }
    if (!labelPicture_.isNull()) {
        const QSize picture = labelPicture_.deviceIndependentSize().toSize();
        painter.drawPixmap(QPoint(x, (height() - picture.height()) / 2), labelPicture_);
        return;
    }
    painter.setPen(textColor);
    painter.drawText(QRect(x, 0, width() - x - kPadding + 4, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, wrappingText());
}

namespace {

// The space between a chip and its tip.
constexpr int kTooltipGap = 6;

// The one tip of all chips: a pointer rests on one chip at a time.
QPointer<QLabel>& tooltipLabel() {
    static QPointer<QLabel> label;
    return label;
}

// The chip the tip is showing for.
const Chip*& tooltipOwner() {
    static const Chip* owner = nullptr;
    return owner;
}

// Only the chip that owns the tip may hide it, so a late leave or hide event of one chip can't
// take away the tip another has just shown.
void hideTooltip(const Chip* chip) {
    if (tooltipOwner() != chip) return;
    tooltipOwner() = nullptr;
    if (tooltipLabel()) tooltipLabel()->hide();
}

}  // namespace

// Clears the owner pointer, which would otherwise outlive the chip.
Chip::~Chip() {
    hideTooltip(this);
}

QWidget* Chip::shownTooltip() {
    QLabel* label = tooltipLabel();
    return label && label->isVisible() ? label : nullptr;
}

QRect Chip::tooltipGeometry(const QRect& chipRect, const QSize& tipSize, const QRect& area) {
    int x = chipRect.center().x() - tipSize.width() / 2;
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires, when the tip is wider than the area; the tip then starts at the left edge. QRect's
    // right is left + width - 1, hence the + 1.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - tipSize.width()));
    // A chip at 40 with a tip 24 high puts it at 40 - 6 - 24 = 10, used if the area starts no
    // lower than that.
    const int above = chipRect.top() - kTooltipGap - tipSize.height();
    const int y = above >= area.top() ? above : chipRect.bottom() + 1 + kTooltipGap;
    return {QPoint(x, y), tipSize};
}

bool Chip::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            // The toolkit's tip stands under the pointer, over the field below the chip.
            if (toolTip().isEmpty()) {
                hideTooltip(this);
                event->ignore();
            } else {
                showTooltip();
            }
            // Handled here in both cases, so the base class never brings up its own tip.
            return true;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            hideTooltip(this);
            break;
        case QEvent::ToolTipChange:
            // Panels set the text again on every rebuild; a showing tip takes the new one.
            if (tooltipOwner() == this) {
                if (toolTip().isEmpty()) {
                    hideTooltip(this);
                } else {
                    showTooltip();
                }
            }
            break;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

void Chip::showTooltip() {
    QPointer<QLabel>& label = tooltipLabel();
    if (!label) {
        label = new QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        label->setObjectName(QStringLiteral("chipTooltip"));
        label->setMargin(0);
        label->setWordWrap(false);
        // Freed with the program, as the toolkit's own tip is.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, label, &QObject::deleteLater);
    }
    const QPalette colors = QApplication::palette();
    // Set on each showing, so a changed palette reaches the existing label; HexArgb keeps the
    // colours' alpha.
    label->setStyleSheet(QStringLiteral("QLabel#chipTooltip { color: %1; background: %2;"
                                        " border: none; padding: 4px 8px; }")
                             .arg(colors.color(QPalette::ToolTipText).name(QColor::HexArgb),
                                  colors.color(QPalette::ToolTipBase).name(QColor::HexArgb)));
    label->setText(toolTip());
    // Must come after the style and text and before the placing, which reads the label's size.
    label->adjustSize();

    const QRect chipRect(mapToGlobal(QPoint(0, 0)), size());
    QWidget* top = window();
    QRect area(top->mapToGlobal(QPoint(0, 0)), top->size());
    if (const QScreen* shown = top->screen()) area &= shown->availableGeometry();
    // A window with no part in the screen's available area leaves nothing to stand in, so the chip
    // itself serves as the area.
    if (area.isEmpty()) area = chipRect;
    label->setGeometry(tooltipGeometry(chipRect, label->size(), area));
    tooltipOwner() = this;
    label->show();
    label->raise();
}

void Chip::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Chip::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
