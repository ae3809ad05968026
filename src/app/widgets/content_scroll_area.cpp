#include "app/widgets/content_scroll_area.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// Whether `area` itself or something around it, up to the page it scrolls in, holds it to a
// fixed height. An area in no such page (the body of a pushed page) is held to what its window
// gives it: nothing around it scrolls to show the rest.
bool heldToAHeight(const QWidget* area) {
    for (const QWidget* w = area; w; w = w->parentWidget()) {
        if (w->minimumHeight() == w->maximumHeight()) return true;
        if (qobject_cast<const QAbstractScrollArea*>(w->parentWidget())) return false;
    }
    return true;
}

}  // namespace

ContentScrollArea::ContentScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    content->installEventFilter(this);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateBars();
}

QSize ContentScrollArea::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : widget()->sizeHint().width();
    return {widget()->minimumSizeHint().width(), heightForWidth(width)};
}

int ContentScrollArea::heightForWidth(int width) const {
    const QWidget* content = widget();
    const int inner = width - 2 * frameWidth();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(inner)
                                                    : content->sizeHint().height();
    return std::max(height, 0) + 2 * frameWidth();
}

QSize ContentScrollArea::minimumSizeHint() const {
    // Any height will do: the rest scrolls.
    return {widget()->minimumSizeHint().width(), 0};
}

bool ContentScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // A text or a child of the content changed: the area may want another height.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        updateBars();
    }
    // Free to take the content's height, the area asks again whenever that height is not what
    // it has: a row deep inside can change height without the content asking for a new layout.
    if (watched == widget() && event->type() == QEvent::Resize && !heldToAHeight(this) &&
        heightForWidth(width()) != height()) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

bool ContentScrollArea::event(QEvent* event) {
    // The bar is chosen for the area's own new size, before the view inside is laid out. Chosen
    // again while the view and the content in it are being resized, the choice would follow the
    // content's answer to the choice just made, inside that very choice.
    if (event->type() == QEvent::Resize) updateBars();
    return QScrollArea::event(event);
}

void ContentScrollArea::updateBars() {
    // Free to take its content's height inside a page that scrolls, the area shows it all and
    // needs no bar; held to a height, it shows one when the content is taller.
    if (heldToAHeight(this)) {
        chooseVerticalBar(this);
    } else if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void chooseVerticalBar(QScrollArea* area) {
    const QWidget* content = area->widget();
    if (!content) return;
    const int width = area->width() - 2 * area->frameWidth();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    const Qt::ScrollBarPolicy policy = height > area->height() - 2 * area->frameWidth()
                                           ? Qt::ScrollBarAlwaysOn
                                           : Qt::ScrollBarAlwaysOff;
    if (area->verticalScrollBarPolicy() != policy) area->setVerticalScrollBarPolicy(policy);
}
