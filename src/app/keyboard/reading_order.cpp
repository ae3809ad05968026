#include "app/keyboard/reading_order.h"

#include <QChildEvent>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace reading_order {
namespace {

const QString kFollowerName = QStringLiteral("readingOrder");

// What every follower together has done, as workDone() tells it.
Work work;

// Whether the eye reads `a` before `b`: of two side by side (sharing some height), the one
// further left; of two one above the other, the upper one.
bool readsBefore(const QWidget* a, const QWidget* b) {
    const bool sideBySide = a->y() < b->y() + b->height() && b->y() < a->y() + a->height();
    if (sideBySide && a->x() != b->x()) return a->x() < b->x();
    return a->y() < b->y();
}

// The parts of `container` a player sees (its shown child widgets), as they were made.
std::vector<QWidget*> shownParts(const QWidget* container) {
    std::vector<QWidget*> parts;
    for (QObject* object : container->children()) {
        if (!object->isWidgetType()) continue;
        auto* child = static_cast<QWidget*>(object);
        if (!child->isWindow() && !child->isHidden()) parts.push_back(child);
    }
    return parts;
}

// Puts `parts`, children of one widget, in the order the eye reads them: each next the first
// (from the top, then the left) that no part left reads before. A part beside a stack of others
// comes before or after the whole stack: a card beside two sliders after both, a row's parts
// before the row below.
void putInReadingOrder(std::vector<QWidget*>& parts) {
    if (parts.size() < 2) return;
    std::stable_sort(parts.begin(), parts.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    // Most containers are in order from the top already: each pick then takes the first part.
    for (auto next = parts.begin(); next != parts.end(); ++next) {
        auto pick = next;
        for (auto candidate = next; candidate != parts.end(); ++candidate) {
            const bool first = std::none_of(next, parts.end(), [&](const QWidget* other) {
                return other != *candidate && readsBefore(other, *candidate);
            });
            if (first) {
                pick = candidate;
                break;
            }
        }
        std::rotate(next, pick, pick + 1);
    }
}

// Whether the focus chain's order of `widget` counts: a widget that hands its focus to a proxy
// is passed over by Tab, which stops on the proxy instead.
bool takesFocusItself(const QWidget* widget) {
    return widget->focusPolicy() != Qt::NoFocus && widget->focusProxy() == nullptr;
}

// Whether Tab can stop on `widget` or on anything shown inside it.
bool holdsStop(const QWidget* widget) {
    if (takesFocusItself(widget)) return true;
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType()) continue;
        const auto* child = static_cast<const QWidget*>(object);
        if (!child->isWindow() && !child->isHidden() && holdsStop(child)) return true;
    }
    return false;
}

// The first widget after `widget` in its window's focus chain whose place there counts.
QWidget* nextStop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !next->isWindow() && !takesFocusItself(next)) {
        next = next->nextInFocusChain();
    }
    return next;
}

// Puts `stop` next after `previous` (a stop, or the window, the head of its own chain) in the
// focus chain; true where the chain now goes so. The toolkit links only from a widget that may
// take the focus, and where the chain comes round through the window from `previous` to `stop`
// it takes the link for made already: the window may take the focus while it is linked from.
bool link(QWidget* previous, QWidget* stop) {
    const bool window = previous->isWindow() && previous->focusPolicy() == Qt::NoFocus &&
                        previous->focusProxy() == nullptr;
    if (window) previous->setFocusPolicy(Qt::ClickFocus);
    QWidget::setTabOrder(previous, stop);
    if (window) previous->setFocusPolicy(Qt::NoFocus);
    return nextStop(previous) == stop;
}

// Whether the chain put in order for parts `before` still serves parts `now`: no part is new,
// and those left read in the order they had. A part hidden or gone leaves the others' order as
// it was; the chain keeps its place for it, should it show again.
bool keepsOrder(const std::vector<QWidget*>& before, const std::vector<QWidget*>& now) {
    auto at = before.begin();
    for (QWidget* part : now) {
        at = std::find(at, before.end(), part);
        if (at == before.end()) return false;
    }
    return true;
}

// Keeps the focus chain of everything inside its container in reading order. It watches every
// widget inside and remembers, for each, the order its parts holding stops were last put in; a
// change is looked at on the next turn of the event loop, and the chain is put in order again
// only where such parts now read in another order.
class Follower : public QObject {
  public:
    explicit Follower(QWidget* container) : QObject(container), container_(container) {
        setObjectName(kFollowerName);
        watch(container);
        reorder_ = true;
        schedule();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                // Where a part stands among its siblings, or whether it counts at all.
                if (watched != container_) mark(static_cast<QWidget*>(watched)->parentWidget());
                break;
            case QEvent::ChildAdded:
                if (QObject* child = static_cast<QChildEvent*>(event)->child();
                    child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
                    watch(static_cast<QWidget*>(child));
                    mark(static_cast<QWidget*>(watched));
                }
                break;
            case QEvent::ChildRemoved: {
                // The parts left keep their order; the part that went takes its controls with
                // it, or brings them in order where it arrives.
                const auto found = orders_.find(static_cast<QWidget*>(watched));
                if (found != orders_.end()) {
                    std::vector<QWidget*>& parts = found.value();
                    parts.erase(std::remove(parts.begin(), parts.end(),
                                            static_cast<QChildEvent*>(event)->child()),
                                parts.end());
                }
                break;
            }
            case QEvent::ParentChange: {
                auto* widget = static_cast<QWidget*>(watched);
                if (widget != container_ && !container_->isAncestorOf(widget)) {
                    // Gone elsewhere in the window or made a window of its own: its controls
                    // may stand among this container's until they are put in order again.
                    unwatch(widget);
                    reorder_ = true;
                    schedule();
                }
                break;
            }
            case QEvent::FocusIn: {
                // A widget Tab never stops on that takes the focus while its content is made
                // anew: Tab must go on from it (see apply()).
                const auto* widget = static_cast<QWidget*>(watched);
                if (widget->focusPolicy() == Qt::NoFocus && widget->focusProxy() == nullptr) {
                    reorder_ = true;
                    schedule();
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

  private:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QObject* child : widget->children()) {
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
                watch(static_cast<QWidget*>(child));
            }
        }
    }

    void unwatch(QWidget* widget) {
        widget->removeEventFilter(this);
        for (QObject* child : widget->children()) {
            if (child->isWidgetType()) unwatch(static_cast<QWidget*>(child));
        }
    }

    // Looks at `widget`'s parts on the next turn.
    void mark(QWidget* widget) {
        if (widget == nullptr || reorder_) return;
        if (!marked_.contains(widget)) {
            marked_.insert(widget);
            changed_.push_back(widget);
        }
        schedule();
    }

    void schedule() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { settle(); }, Qt::QueuedConnection);
    }

    // Puts the chain in order again if any widget looked at has its parts in another order.
    void settle() {
        pending_ = false;
        for (const QPointer<QWidget>& widget : changed_) {
            if (reorder_) break;
            // A widget gone (its parent saw it go) or taken elsewhere (see ParentChange).
            if (widget.isNull() || (widget != container_ && !container_->isAncestorOf(widget))) {
                continue;
            }
            if (!keepsOrder(orders_.value(widget), stopPartsInReadingOrder(widget))) {
                reorder_ = true;
            }
        }
        changed_.clear();
        marked_.clear();
        if (reorder_) {
            reorder_ = false;
            apply();
        }
    }

    // The parts of `widget` that hold stops, in reading order. A part that held stops when the
    // chain was last put in order counts as holding them still: its stops may be hidden now, or
    // gone, which changes no order; what it gains makes a change inside it.
    std::vector<QWidget*> stopPartsInReadingOrder(const QWidget* widget) const {
        const auto found = orders_.constFind(widget);
        std::vector<QWidget*> parts = shownParts(widget);
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&](const QWidget* part) {
                                       const bool known = found != orders_.cend() &&
                                                          std::find(found->begin(), found->end(),
                                                                    part) != found->end();
                                       return !known && !holdsStop(part);
                                   }),
                    parts.end());
        putInReadingOrder(parts);
        return parts;
    }

    // Adds the stops inside `widget` to `order` in reading order, and remembers the order of
    // the parts holding stops of every widget on the way.
    void collect(QWidget* widget, std::vector<QWidget*>& order) {
        std::vector<QWidget*> parts;
        QHash<QWidget*, std::vector<QWidget*>> stopsOf;
        for (QWidget* part : shownParts(widget)) {
            std::vector<QWidget*> stops;
            if (takesFocusItself(part)) stops.push_back(part);
            collect(part, stops);
            if (stops.empty()) continue;
            parts.push_back(part);
            stopsOf.insert(part, std::move(stops));
        }
        if (parts.empty()) return;
        putInReadingOrder(parts);
        for (QWidget* part : parts) {
            const std::vector<QWidget*>& stops = stopsOf[part];
            order.insert(order.end(), stops.begin(), stops.end());
        }
        orders_.insert(widget, std::move(parts));
    }

    // Puts the controls inside the container in reading order now, setting only the links of
    // the chain that differ.
    void apply() {
        ++work.orderings;
        QWidget* window = container_->window();
        // A section that holds the focus while its content is made anew is no Tab stop, yet Tab
        // goes on from it: it takes its place among the stops for as long as they are ordered.
        QWidget* holder = window->focusWidget();
        if (holder == nullptr || holder->focusPolicy() != Qt::NoFocus || holder->focusProxy() ||
            !container_->isAncestorOf(holder)) {
            holder = nullptr;
        }
        if (holder) holder->setFocusPolicy(Qt::ClickFocus);

        orders_.clear();
        std::vector<QWidget*> order;
        collect(container_, order);
        if (!order.empty()) {
            const QSet<QWidget*> ordered(order.begin(), order.end());
            // The stops go where the first of them stands now, after the stop before it.
            QWidget* first = first_;
            if (first == nullptr || !ordered.contains(first)) {
                first = nullptr;
                for (QWidget* w = window->nextInFocusChain(); w != window;
                     w = w->nextInFocusChain()) {
                    if (ordered.contains(w)) {
                        first = w;
                        break;
                    }
                }
            }
            if (first == nullptr) first = order.front();
            QWidget* before = first->previousInFocusChain();
            while (before != window && before != first &&
                   (!takesFocusItself(before) || ordered.contains(before))) {
                before = before->previousInFocusChain();
            }
            // With no stop before them, they go before the stop after them, which is to say
            // first in the window: the window is the link before them.
            QWidget* previous = before != window && before != first ? before : window;
            for (QWidget* stop : order) {
                if (nextStop(previous) != stop && link(previous, stop)) ++work.links;
                previous = stop;
            }
            first_ = order.front();
        }
        if (holder) holder->setFocusPolicy(Qt::NoFocus);
    }

    QWidget* container_;
    // The parts holding stops of each widget inside, in the order the chain was last put in;
    // none for a widget without such parts.
    QHash<const QWidget*, std::vector<QWidget*>> orders_;
    // The widgets whose parts may have changed since the last turn.
    std::vector<QPointer<QWidget>> changed_;
    QSet<QWidget*> marked_;
    // The first stop as the chain was last put in order.
    QPointer<QWidget> first_;
    bool reorder_ = false;
    bool pending_ = false;
};

bool followed(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly)) return true;
        if (widget->isWindow()) break;
    }
    return false;
}

}  // namespace

void follow(QWidget* container) {
    if (!followed(container)) new Follower(container);
}

Work workDone() {
    return work;
}

}  // namespace reading_order
