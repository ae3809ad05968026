#include "app/widgets/content_scroll_area.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

ContentScrollArea::ContentScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    content->installEventFilter(this);
}

QSize ContentScrollArea::sizeHint() const {
    const QWidget* content = widget();
    const int width = viewport()->width() > 0 ? viewport()->width() : content->sizeHint().width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    return {content->minimumSizeHint().width(), std::max(height, 0)};
}

QSize ContentScrollArea::minimumSizeHint() const {
    // Any height will do: the rest scrolls.
    return {widget()->minimumSizeHint().width(), 0};
}

bool ContentScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // A text or a child of the content changed: the area may want another height.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
