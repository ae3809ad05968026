/*
 * Paints a row of tabs in a single widget and turns clicks, arrow keys and the wheel into a choice
 * or a scroll. No tab rectangle is stored: tabRect() works each one out on demand, and painting,
 * hit testing and the underline share its answer. Clicks and keys both end in setCurrentIndex(),
 * which brings the tab into view, moves the underline and reports the change. A null underline_
 * means the line stands under the current tab, so a jump without animation just clears it.
 */
#include "app/widgets/tab_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>

#include "app/theme/theme_switcher.h"

namespace {
constexpr int kUnderline = 2;
}  // namespace

TabBar::TabBar(QWidget* parent) : QWidget(parent), slide_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by keyboard only: a click on a tab leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    // naturalWidth() and paintEvent() both measure with this font, so it sets the tabs' widths as
    // well as their look.
    setFont(font);
    slide_->setDuration(200);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        underline_ = value.toRectF();
        update();
    });
    setFixedHeight(tabHeight_);
}

int TabBar::addTab(const QString& text, const QPixmap& picture) {
    tabs_.append({text, picture});
    // The first tab becomes current without currentChanged() being emitted.
    if (current_ < 0) current_ = 0;
    // In shared mode one more tab narrows the others, so an old underline rectangle would no
    // longer fit its tab.
    underline_ = QRectF();
    updateGeometry();
    update();
    return count() - 1;
}

QString TabBar::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[index].text : QString();
}

void TabBar::setTabText(int index, const QString& text) {
    if (index < 0 || index >= count() || tabs_[index].text == text) return;
    tabs_[index].text = text;
    underline_ = QRectF();
    updateGeometry();
    update();
}

// `index` must be valid, as nothing checks it here. With the default spacing, a text 50 wide and a
// picture 20 wide give 2 * 16 + 50 + 20 + 10 = 112.
int TabBar::naturalWidth(int index) const {
    const Tab& tab = tabs_[index];
    int width = 2 * labelPadding_ + fontMetrics().horizontalAdvance(tab.text);
    if (!tab.picture.isNull()) {
        // Counted in logical pixels: a 40-pixel picture with a device pixel ratio of 2 adds 20.
        width += tab.picture.deviceIndependentSize().toSize().width() + pictureGap_;
    }
    return width;
}

int TabBar::contentWidth() const {
    int width = 0;
    for (int i = 0; i < count(); ++i) width += naturalWidth(i);
    return width;
}

QRect TabBar::tabRect(int index) const {
    if (index < 0 || index >= count()) return {};
    if (!scrollable_) {
        // Edges rounded from the exact share, so neighbours meet without a gap.
        const double share = double(width()) / count();
        // Three tabs in a width of 100 get edges at 0, 33, 67 and 100, so they are 33, 34 and 33
        // wide.
        const int left = int(std::lround(share * index));
        const int right = int(std::lround(share * (index + 1)));
        return {left, 0, right - left, height()};
    }
    int left = -scroll_;
    for (int i = 0; i < index; ++i) left += naturalWidth(i);
    return {left, 0, naturalWidth(index), height()};
}

void TabBar::setCurrentIndex(int index) {
    // Ignoring the current index also ends the echo when a linked TabView reports the same change
    // back.
    if (index < 0 || index >= count() || index == current_) return;
    // Taken before current_ changes and before scrollTo() clears underline_; a choice made in
    // mid-slide starts from where the line is now.
    const QRectF from = underline_.isNull() ? QRectF(tabRect(current_)) : underline_;
    current_ = index;
    const QRect target = tabRect(index);
    // Keep the chosen tab in view.
    if (scrollable_) {
        if (target.left() < 0) scrollTo(scroll_ + target.left());
        // right() is the last pixel inside the tab, hence the 1: in a bar 300 wide, a tab from 250
        // to 349 scrolls by 50 and then ends at 299.
        if (target.right() >= width()) scrollTo(scroll_ + target.right() - width() + 1);
    }
    slide_->stop();
    if (isVisible() && !from.isNull()) {
        slide_->setStartValue(from);
        // Asked again rather than using `target`, which scrolling may have made stale.
        slide_->setEndValue(QRectF(tabRect(index)));
        slide_->start();
    } else {
        underline_ = QRectF();
    }
    update();
    emit currentChanged(index);
}

void TabBar::setScrollable(bool scrollable) {
    scrollable_ = scrollable;
    scroll_ = 0;
    underline_ = QRectF();
    updateGeometry();
    update();
}

// underline_ can stay: painting uses only its left edge and width.
void TabBar::setTabHeight(int height) {
    tabHeight_ = height;
    setFixedHeight(height);
    update();
}

void TabBar::setLabelPadding(int padding) {
    labelPadding_ = padding;
    updateGeometry();
    update();
}

void TabBar::setPictureGap(int gap) {
    pictureGap_ = gap;
    updateGeometry();
    update();
}

void TabBar::setLabelColor(const QColor& color) {
    labelColor_ = color;
    update();
}

void TabBar::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void TabBar::setBorderColor(const QColor& color) {
    border_ = color;
    update();
}

QColor TabBar::labelColor() const {
    if (labelColor_.isValid()) return labelColor_;
    return theme::readableOn(theme::secondary(palette()), theme::onSurface(palette()));
}

QSize TabBar::sizeHint() const {
    return {scrollable_ ? contentWidth() : std::max(contentWidth(), 200), tabHeight_};
}

QSize TabBar::minimumSizeHint() const {
    // A scrollable bar scrolls instead of asking for room.
    return {scrollable_ ? 0 : contentWidth(), tabHeight_};
}

int TabBar::indexAt(const QPoint& point) const {
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(point)) return i;
    }
    return -1;
}

void TabBar::scrollTo(int offset) {
    // Zero when the tabs fit, which pins the row to its start.
    const int limit = std::max(0, contentWidth() - width());
    const int clamped = std::clamp(offset, 0, limit);
    if (clamped == scroll_) return;
    scroll_ = clamped;
    underline_ = QRectF();
    update();
}

void TabBar::keyPressEvent(QKeyEvent* event) {
    // As every tab bar: the arrows choose the neighbour at once, and an end is where they stop.
    // Return, Enter and Space have nothing left to do, and go on to the page like any other key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // No check at the ends: Left on the first tab asks for -1, which setCurrentIndex() ignores.
    setCurrentIndex(current_ + (event->key() == Qt::Key_Left ? -1 : 1));
}

void TabBar::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
    update();
}

void TabBar::mouseReleaseEvent(QMouseEvent* event) {
    const int released = indexAt(event->position().toPoint());
    // Cleared whatever the outcome, so a release on another tab or outside the bar drops the press
    // highlight and chooses nothing.
    const int pressed = std::exchange(pressed_, -1);
    if (event->button() == Qt::LeftButton && released >= 0 && released == pressed) {
        setCurrentIndex(released);
    }
    update();
}

void TabBar::wheelEvent(QWheelEvent* event) {
    if (!scrollable_ || contentWidth() <= width()) {
        // Left to the parent, so a page around the bar can scroll instead.
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // Sideways movement wins over vertical. A usual wheel notch of -120 moves the row on by 60
    // pixels.
    scrollTo(scroll_ - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    underline_ = QRectF();
    // Clamps the old offset to the new width: with 500 of content scrolled to 200, widening the
    // bar from 300 to 400 brings it back to 100.
    scrollTo(scroll_);
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), background_.isValid() ? background_ : theme::secondary(palette()));
    const QColor chosen = labelColor();
    QColor other = chosen;
    other.setAlphaF(0.7f);
    for (int i = 0; i < count(); ++i) {
        const QRect box = tabRect(i);
        if (box.right() < 0 || box.left() > width()) continue;
        if (i == pressed_) {
            QColor ink = chosen;
            ink.setAlphaF(0.12f);
            painter.fillRect(box, ink);
        }
        const Tab& tab = tabs_[i];
        const QSize picture = tab.picture.deviceIndependentSize().toSize();
        const int textWidth = fontMetrics().horizontalAdvance(tab.text);
        const int whole = textWidth + (tab.picture.isNull() ? 0 : picture.width() + pictureGap_);
        // Centres picture and text together, but never starts closer than the padding: a whole of
        // 80 in a tab of 120 starts 20 in. A label too long for its tab is cut off at the right.
        int x = box.left() + std::max(labelPadding_, (box.width() - whole) / 2);
        if (!tab.picture.isNull()) {
            painter.drawPixmap(QPoint(x, box.top() + (box.height() - picture.height()) / 2),
                               tab.picture);
            x += picture.width() + pictureGap_;
        }
        painter.setPen(i == current_ ? chosen : other);
        painter.drawText(QRect(x, box.top(), box.right() - x + 1, box.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, tab.text);
    }
    if (border_.isValid()) painter.fillRect(0, height() - 1, width(), 1, border_);
    // Drawn after the border, so the underline covers it beneath the chosen tab.
    if (current_ >= 0) {
        QRectF line = underline_.isNull() ? QRectF(tabRect(current_)) : underline_;
        painter.fillRect(QRectF(line.left(), height() - kUnderline, line.width(), kUnderline),
                         chosen);
    }
}
