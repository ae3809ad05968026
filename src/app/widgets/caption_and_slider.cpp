/*
 * Sets a caption and a slider side by side when the width allows, and otherwise stacks the slider
 * under the caption. The height calculation and the placement both switch at the width from
 * oneLine(), so they must keep using the same test.
 */
#include "app/widgets/caption_and_slider.h"

#include <QWidget>
#include <algorithm>

CaptionAndSlider::CaptionAndSlider(QWidget* parent, QWidget* caption, QWidget* slider, int gap)
    : QLayout(parent), gap_(gap) {
    setContentsMargins(0, 0, 0, 0);
    addWidget(caption);
    addWidget(slider);
}

CaptionAndSlider::~CaptionAndSlider() {
    // Deletes the layout items only; the widgets in them belong to their parent widget.
    qDeleteAll(items_);
}

void CaptionAndSlider::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

int CaptionAndSlider::count() const {
    return int(items_.size());
}

QLayoutItem* CaptionAndSlider::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* CaptionAndSlider::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    // The caller owns the item from here on, as QLayout expects.
    return item;
}

int CaptionAndSlider::captionWidth() const {
    return caption()->sizeHint().width();
}

int CaptionAndSlider::oneLine() const {
    // With a caption of 80, a gap of 8 and a slider minimum of 100, one line needs 188.
    return captionWidth() + gap_ + slider()->minimumSize().width();
}

QSize CaptionAndSlider::sizeHint() const {
    if (count() < 2) return {};
    return {oneLine(), heightForWidth(oneLine())};
}

QSize CaptionAndSlider::minimumSize() const {
    if (count() < 2) return {};
    // The width is that of the stacked form, the height that of one line.
    return {std::max(caption()->minimumSize().width(), slider()->minimumSize().width()),
            heightForWidth(oneLine())};
}

int CaptionAndSlider::heightForWidth(int width) const {
    if (count() < 2) return 0;
    const int captionHeight = caption()->heightForWidth(std::min(width, captionWidth()));
    // An item without height-for-width answers -1, so the hint's height is the floor.
    const int label = std::max(captionHeight, caption()->sizeHint().height());
    const int bar = slider()->sizeHint().height();
    return width >= oneLine() ? std::max(label, bar) : label + bar;
}

void CaptionAndSlider::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (count() < 2) return;
    const int bar = slider()->sizeHint().height();
    if (rect.width() >= oneLine()) {
        const int line = rect.height();
        const int left = captionWidth() + gap_;
        caption()->setGeometry(QRect(rect.x(), rect.y(), captionWidth(), line));
        slider()->setGeometry(
            QRect(rect.x() + left, rect.y() + (line - bar) / 2, rect.width() - left, bar));
    } else {
        // The slider keeps its hinted height; a rect that is too short takes from the caption.
        const int label = rect.height() - bar;
        caption()->setGeometry(QRect(rect.x(), rect.y(), rect.width(), label));
        slider()->setGeometry(QRect(rect.x(), rect.y() + label, rect.width(), bar));
    }
}
