#include "app/keyboard/scroll_stops.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/keyboard/focus_ring.h"
#include "app/widgets/app_wide_filter.h"

namespace scroll_stops {

namespace {

const char* const kReachedByTab = "scrollStopsReachedByTab";

// Whether `document` holds a link.
bool hasLink(const QTextDocument* document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) return true;
        }
    }
    return false;
}

// The document of a text view (a text edit or browser), or null for any other widget.
const QTextDocument* textOf(const QWidget* view) {
    if (const auto* text = qobject_cast<const QTextEdit*>(view)) return text->document();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(view)) return plain->document();
    return nullptr;
}

// Whether the keys do nothing on the text view `view` but scroll it: read-only text that they
// neither select nor follow a link in.
bool keysOnlyScroll(const QWidget* view) {
    const QTextDocument* document = textOf(view);
    if (document == nullptr) return false;
    const auto* text = qobject_cast<const QTextEdit*>(view);
    const auto* plain = qobject_cast<const QPlainTextEdit*>(view);
    const bool readOnly = text ? text->isReadOnly() : plain->isReadOnly();
    const Qt::TextInteractionFlags flags =
        text ? text->textInteractionFlags() : plain->textInteractionFlags();
    if (!readOnly || (flags & (Qt::TextEditable | Qt::TextSelectableByKeyboard))) return false;
    return !(flags & Qt::LinksAccessibleByKeyboard) || !hasLink(document);
}

// Keeps one scroll area's or text view's focus policy to the rule while it lives.
class Watch : public QObject {
  public:
    explicit Watch(QAbstractScrollArea* area)
        : QObject(area), area_(area), ownPolicy_(area->focusPolicy()) {
        all().insert(area, this);
        area->installEventFilter(this);
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            connect(bar, &QScrollBar::rangeChanged, this, &Watch::schedule);
        }
        // A text that gains or loses a link changes what the keys do in it.
        if (const QTextDocument* document = textOf(area)) {
            connect(document, &QTextDocument::contentsChanged, this, &Watch::schedule);
        }
        schedule();
    }
    ~Watch() override { all().remove(area_); }

    // Every watch, by its area.
    static QHash<const QObject*, Watch*>& all() {
        static QHash<const QObject*, Watch*> watches;
        return watches;
    }
    // The watch on `area`, or null.
    static Watch* of(const QObject* area) { return all().value(area); }

    // Decides again once the layouts under way are through.
    void schedule() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            decide();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Resize:
            case QEvent::LayoutRequest:
            case QEvent::ChildAdded:
            case QEvent::ChildRemoved:
                if (watched == area_ || watched == content_) schedule();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void decide() {
        auto* scrollArea = qobject_cast<QScrollArea*>(area_);
        QWidget* content = scrollArea ? scrollArea->widget() : nullptr;
        if (content != content_) {
            if (content_) content_->removeEventFilter(this);
            content_ = content;
            if (content_) content_->installEventFilter(this);
        }
        if (area_->property(kReachedByTab).toBool()) return;
        // A text view the keys edit, select or follow links in keeps its own policy.
        if (scrollArea == nullptr && !keysOnlyScroll(area_)) {
            area_->setFocusPolicy(ownPolicy_);
            return;
        }
        const bool scrolls = area_->verticalScrollBar()->maximum() > 0 ||
                             area_->horizontalScrollBar()->maximum() > 0;
        const Qt::FocusPolicy policy = scrolls && !stopsShowAll() ? Qt::StrongFocus : Qt::NoFocus;
        if (area_->focusPolicy() == policy) return;
        area_->setFocusPolicy(policy);
        // An area around this one holds a stop now, or no longer.
        for (QWidget* up = area_->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (Watch* around = qobject_cast<QScrollArea*>(up) ? of(up) : nullptr) {
                around->schedule();
            }
        }
    }

    // Whether bringing the stops inside into view, one after another, shows the whole content:
    // no part of it lies farther from a stop than the view reaches.
    bool stopsShowAll() const {
        // A text view holds no stops.
        if (qobject_cast<const QScrollArea*>(area_) == nullptr) return false;
        if (content_ == nullptr) return true;
        QList<QRect> stops;
        for (const QWidget* widget : content_->findChildren<QWidget*>()) {
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
                !widget->isVisibleTo(content_)) {
                continue;
            }
            // A stop in a scroll area inside this one shows that area's view in this one.
            const QWidget* shown = widget;
            for (const QWidget* up = widget->parentWidget(); up && up != content_;
                 up = up->parentWidget()) {
                if (qobject_cast<const QScrollArea*>(up)) shown = up;
            }
            stops << QRect(shown->mapTo(content_, QPoint(0, 0)), shown->size());
        }
        const QSize view = area_->viewport()->size();
        return covered(content_->height(), view.height(), stops, Qt::Vertical) &&
               covered(content_->width(), view.width(), stops, Qt::Horizontal);
    }

    // Whether views `view` long show the whole of `length` along `direction`: the start, as an
    // area opens, and around each of `stops` what the view shows with the stop brought in from
    // either side, its margin kept.
    static bool covered(int length, int view, const QList<QRect>& stops,
                        Qt::Orientation direction) {
        if (length <= view) return true;
        constexpr int kMargin = 2 * (focus_ring::kWidth + focus_ring::kLining);
        std::vector<std::pair<int, int>> seen{{0, view}};
        for (const QRect& stop : stops) {
            const bool down = direction == Qt::Vertical;
            const int from = (down ? stop.top() : stop.left()) - kMargin;
            const int to = (down ? stop.bottom() : stop.right()) + 1 + kMargin;
            // A stop longer than the view is shown from its start.
            seen.emplace_back(to - from > view ? std::pair{from, from + view}
                                               : std::pair{to - view, from + view});
        }
        std::sort(seen.begin(), seen.end());
        int reached = 0;
        for (const auto& [from, to] : seen) {
            if (from > reached) return false;
            reached = std::max(reached, to);
        }
        return reached >= length;
    }

    QAbstractScrollArea* area_;
    // The text view's policy, which it keeps while the keys do more in it than scroll.
    Qt::FocusPolicy ownPolicy_;
    QPointer<QWidget> content_;
    bool pending_ = false;
};

// Puts a watch on each scroll area as it is first made ready to show.
class Watcher : public QObject {
  public:
    explicit Watcher(QObject* parent) : QObject(parent) {}
    ~Watcher() override {
        // The rule ends with the filter.
        const QList<Watch*> watches = Watch::all().values();
        qDeleteAll(watches);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        auto* area = qobject_cast<QAbstractScrollArea*>(watched);
        if (area == nullptr || (!qobject_cast<QScrollArea*>(area) && !textOf(area))) return false;
        if (Watch::of(area) == nullptr) new Watch(area);
        return false;
    }
};

}  // namespace

void installEverywhere() {
    AppWideFilter<Watcher>::install();
}

void reachedByTab(QScrollArea* area) {
    area->setProperty(kReachedByTab, true);
    if (Watch* watch = Watch::of(area)) watch->schedule();
}

void removeEverywhere() {
    AppWideFilter<Watcher>::remove();
}

bool installed() {
    return AppWideFilter<Watcher>::current() != nullptr;
}

}  // namespace scroll_stops
