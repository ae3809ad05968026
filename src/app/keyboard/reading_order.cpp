#include "app/keyboard/reading_order.h"

#include <QEvent>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace reading_order {
namespace {

const QString kFollowerName = QStringLiteral("readingOrder");

// The parts of `container` a player sees, in the order the eye reads them. A part joins the row
// above while it starts higher than every part of that row ends; the grid's panels of one row
// share their top, and the parts of a column each start where the one above ends.
std::vector<QWidget*> partsInReadingOrder(const QWidget* container) {
    std::vector<QWidget*> parts;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisibleTo(container)) parts.push_back(child);
    }
    std::stable_sort(parts.begin(), parts.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    std::vector<QWidget*> ordered;
    auto rowStart = parts.begin();
    while (rowStart != parts.end()) {
        int rowEnd = (*rowStart)->y() + (*rowStart)->height();
        auto next = rowStart + 1;
        for (; next != parts.end() && (*next)->y() < rowEnd; ++next) {
            rowEnd = std::min(rowEnd, (*next)->y() + (*next)->height());
        }
        std::vector<QWidget*> row(rowStart, next);
        std::stable_sort(row.begin(), row.end(),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        ordered.insert(ordered.end(), row.begin(), row.end());
        rowStart = next;
    }
    return ordered;
}

// Whether the focus chain's order of `widget` counts: a widget that hands its focus to a proxy
// is passed over by Tab, which stops on the proxy instead.
bool takesFocusItself(const QWidget* widget) {
    return widget->focusPolicy() != Qt::NoFocus && widget->focusProxy() == nullptr;
}

// The part of `container` that `widget` stands in, or null.
QWidget* partOf(QWidget* widget, const QWidget* container) {
    for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (w->parentWidget() == container) return w;
    }
    return nullptr;
}

// Puts `container`'s parts in reading order now.
void apply(QWidget* container) {
    const std::vector<QWidget*> parts = partsInReadingOrder(container);
    if (parts.empty()) return;
    QWidget* window = container->window();
    // A section that holds the focus while its content is made anew is no Tab stop, yet Tab goes
    // on from it: it takes its place among its part's stops for as long as the chain is ordered.
    QWidget* holder = window->focusWidget();
    if (holder == nullptr || holder->focusPolicy() != Qt::NoFocus || holder->focusProxy() ||
        partOf(holder, container) == nullptr) {
        holder = nullptr;
    }
    if (holder) holder->setFocusPolicy(Qt::ClickFocus);

    QHash<QWidget*, qsizetype> rank;
    for (std::size_t i = 0; i < parts.size(); ++i) rank.insert(parts[i], qsizetype(i));
    std::vector<std::vector<QWidget*>> stopsOf(parts.size());
    QWidget* earliest = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
         w = w->nextInFocusChain()) {
        if (!takesFocusItself(w)) continue;
        QWidget* part = partOf(w, container);
        if (part == nullptr || !rank.contains(part)) continue;
        stopsOf[std::size_t(rank.value(part))].push_back(w);
        if (earliest == nullptr) earliest = w;
    }
    std::vector<QWidget*> order;
    for (const std::vector<QWidget*>& stops : stopsOf) {
        order.insert(order.end(), stops.begin(), stops.end());
    }
    if (!order.empty()) {
        const QSet<QWidget*> ordered(order.begin(), order.end());
        // The stops go where the first of them stands now, after the stop before it.
        QWidget* before = earliest->previousInFocusChain();
        while (before != window && before != earliest &&
               (!takesFocusItself(before) || ordered.contains(before))) {
            before = before->previousInFocusChain();
        }
        if (before != window && before != earliest) QWidget::setTabOrder(before, order.front());
        for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    }
    if (holder) holder->setFocusPolicy(Qt::NoFocus);
}

// Keeps its container's parts in reading order, put in place again on the next turn of the
// event loop after anything that can place them anew.
class Follower : public QObject {
  public:
    explicit Follower(QWidget* container) : QObject(container), container_(container) {
        setObjectName(kFollowerName);
        container->installEventFilter(this);
        schedule();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ChildAdded:
            case QEvent::ChildRemoved:
            case QEvent::LayoutRequest:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                if (watched == container_ || watched->parent() == container_) {
                    schedule();
                } else {
                    // A part that moved to another container is no longer this one's.
                    watched->removeEventFilter(this);
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void schedule() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                for (QWidget* part :
                     container_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    part->installEventFilter(this);
                }
                apply(container_);
            },
            Qt::QueuedConnection);
    }

    QWidget* container_;
    bool pending_ = false;
};

}  // namespace

void follow(QWidget* container) {
    if (container->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly)) return;
    new Follower(container);
}

}  // namespace reading_order
