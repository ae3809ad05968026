#include "app/keyboard/in_view.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/keyboard/focus_ring.h"
#include "app/widgets/app_wide_filter.h"

namespace in_view {

namespace {

// The scroll areas `widget` scrolls in, the innermost first: those whose content holds it.
QList<QScrollArea*> areasAround(const QWidget* widget) {
    QList<QScrollArea*> areas;
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)) areas << area;
    }
    return areas;
}

// A control the focus moves to is scrolled whole into view.
class BringIntoView : public QObject {
  public:
    explicit BringIntoView(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusIn:
                if (watched->isWidgetType()) {
                    if (watched != keptInView()) keptInView() = nullptr;
                    bringIntoView(static_cast<QWidget*>(watched),
                                  static_cast<QFocusEvent*>(event)->reason());
                }
                break;
            case QEvent::Wheel:
                // The wheel scrolls the page under the pointer away from the focus, and leaves
                // the keyboard in use: the focus stays where it is, and the page where the player
                // put it.
                scrolledAwayFrom() = QApplication::focusWidget();
                keptInView() = nullptr;
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
                // The player acts again: what comes of it is the player's to see.
                keptInView() = nullptr;
                break;
            case QEvent::Resize:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                    keepInViewAsLaidOut(static_cast<QWidget*>(watched));
                }
                [[fallthrough]];
            case QEvent::Move:
                // The page is laid out anew around the focus kept in view, in as many turns as
                // its layouts take: it follows each.
                if (keptInView() && watched->isWidgetType() &&
                    static_cast<QWidget*>(watched)->isAncestorOf(keptInView())) {
                    scheduleKeepInView();
                }
                break;
            default:
                break;
        }
        return false;
    }

    // The focus the player scrolled away from with the wheel since it came, or null.
    static QPointer<QWidget>& scrolledAwayFrom() {
        static QPointer<QWidget> focus;
        return focus;
    }

  private:
    // The focus kept in view while its window is laid out anew, until the player acts again.
    static QPointer<QWidget>& keptInView() {
        static QPointer<QWidget> focus;
        return focus;
    }

    // A window made wider or narrower lays its pages out anew, and a focus the keyboard brought,
    // which the player sees now, may land out of view: it is brought back as the layouts go. Not
    // one the player scrolled away from, nor one a click put.
    void keepInViewAsLaidOut(const QWidget* window) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != window ||
            !(focus->focusPolicy() & Qt::TabFocus) || !focus_ring::keyboardBroughtFocus(focus) ||
            scrolledAwayFrom() == focus || !shownInItsViews(focus)) {
            return;
        }
        keptInView() = focus;
    }

    // Brings the focus kept in view into view once the layouts this turn brought are through.
    void scheduleKeepInView() {
        if (keepPending_) return;
        keepPending_ = true;
        QTimer::singleShot(0, this, [this] {
            keepPending_ = false;
            QWidget* focus = keptInView();
            if (focus && focus->hasFocus() && scrolledAwayFrom() != focus) scrollIntoView(focus);
        });
    }

    // Whether any of `widget` shows through every view it scrolls in.
    static bool shownInItsViews(const QWidget* widget) {
        const QWidget* window = widget->window();
        QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
        for (const QScrollArea* area : areasAround(widget)) {
            const QWidget* view = area->viewport();
            shown &= QRect(view->mapTo(window, QPoint(0, 0)), view->size());
        }
        return !shown.isEmpty();
    }

    // Where the keyboard or the program moved the focus, the control is shown whole, with the
    // ring around it. Not after a click, which lands on what is in view already, nor as the
    // focus comes back with its window or from a popup: the player may have scrolled away.
    static void bringIntoView(QWidget* widget, Qt::FocusReason reason) {
        if (widget->isWindow() || reason == Qt::MouseFocusReason ||
            reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            return;
        }
        // A widget Tab never stops on holds the focus only for a moment, while the control that
        // had it goes (a list's section as a row is taken away): nothing the player acts on is
        // there to be shown.
        if (!(widget->focusPolicy() & Qt::TabFocus)) return;
        scrolledAwayFrom() = nullptr;
        scrollIntoView(widget);
        // Again once the layouts this turn brought are through: a control just shown or moved
        // takes its place only then.
        QTimer::singleShot(0, widget, [w = QPointer<QWidget>(widget)] {
            if (w && w->hasFocus()) scrollIntoView(w);
        });
    }

    bool keepPending_ = false;
};

// A widget that floats over the pages under it (see floatsOverPages), known while it lives.
class Floating : public QObject {
  public:
    explicit Floating(QWidget* floating) : QObject(floating), floating_(floating) {
        all().append(this);
        floating->installEventFilter(this);
    }
    ~Floating() override { all().removeOne(this); }

    static QList<Floating*>& all() {
        static QList<Floating*> floating;
        return floating;
    }
    QWidget* widget() const { return floating_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == floating_ && !pending_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            // Once the layouts this turn brought are through: a message takes its strip of the
            // window as it comes, and the view under it is smaller only then.
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                keepFocusClear();
            });
        }
        return false;
    }

  private:
    // A focus the keyboard brought, which the player follows, is brought clear where a floating
    // widget now covers it, this one as it comes or moves or another it moved (a message lifts
    // the speed dial). One a click put stays where the player's pointer left it, and so does one
    // the player scrolled away from since it came: the page stays where the player put it.
    void keepFocusClear() const {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !floating_->isVisible() || focus->window() != floating_->window() ||
            floating_->isAncestorOf(focus) || !focus_ring::keyboardBroughtFocus(focus) ||
            BringIntoView::scrolledAwayFrom() == focus) {
            return;
        }
        const QList<Floating*>& floating = all();
        if (std::any_of(floating.begin(), floating.end(),
                        [focus](const Floating* f) { return f->covers(focus); })) {
            scrollIntoView(focus);
        }
    }

    // Whether this widget, shown in `focus`'s window, lies over what the window shows of `focus`
    // with its ring. Cut by the views it scrolls in but the outermost: a message takes a strip of
    // the window as it comes, and the page's view ends above it, over a focus the message then
    // stands on.
    bool covers(const QWidget* focus) const {
        if (!floating_->isVisible() || floating_->window() != focus->window() ||
            floating_->isAncestorOf(focus)) {
            return false;
        }
        const QWidget* window = focus->window();
        constexpr int kReach = focus_ring::kWidth + focus_ring::kLining;
        QRect shown(focus->mapTo(window, QPoint(0, 0)), focus->size());
        shown.adjust(-kReach, -kReach, kReach, kReach);
        shown &= window->rect();
        QRect inner = window->rect();
        for (const QScrollArea* area : areasAround(focus)) {
            const QWidget* view = area->viewport();
            // The view found before this one is not the outermost: it cuts.
            shown &= inner;
            inner = QRect(view->mapTo(window, QPoint(0, 0)), view->size());
        }
        return shown.intersects(QRect(floating_->mapTo(window, QPoint(0, 0)), floating_->size()));
    }

    QWidget* floating_;
    bool pending_ = false;
};

// The widgets floating over `area`'s view that its scrolling can move `widget` clear of, each
// where it stands in the view: those shown over the view, outside the content it scrolls, and
// carried by no scroll area `around` it, which scrolls the view under them instead.
QList<QRect> floatingOver(const QScrollArea* area, const QScrollArea* around,
                          const QWidget* widget) {
    const QWidget* view = area->viewport();
    const QWidget* window = widget->window();
    const QRect shown(QPoint(0, 0), view->size());
    QList<QRect> over;
    for (const Floating* floating : Floating::all()) {
        const QWidget* floater = floating->widget();
        if (!floater->isVisible() || floater->window() != window || floater == widget ||
            floater->isAncestorOf(widget) || widget->isAncestorOf(floater) ||
            area->widget()->isAncestorOf(floater) ||
            (around != nullptr && !around->widget()->isAncestorOf(floater))) {
            continue;
        }
        const QRect place(floater->mapTo(window, QPoint(0, 0)) - view->mapTo(window, QPoint(0, 0)),
                          floater->size());
        if (place.intersects(shown)) over << place;
    }
    return over;
}

// A part of a view along one direction, from its start.
struct Stretch {
    int from;
    int length;
};

// The longest part of a view `length` long along `direction` that none of `floating` covers
// where it crosses `ringed` (the control with its margin, across that direction).
Stretch clearStretch(int length, const QList<QRect>& floating, Qt::Orientation direction,
                     const QRect& ringed) {
    QList<std::pair<int, int>> covered;
    for (const QRect& place : floating) {
        const bool vertical = direction == Qt::Vertical;
        const bool crosses = vertical
                                 ? place.left() <= ringed.right() && place.right() >= ringed.left()
                                 : place.top() <= ringed.bottom() && place.bottom() >= ringed.top();
        if (!crosses) continue;
        const int from = vertical ? place.top() : place.left();
        const int to = vertical ? place.bottom() + 1 : place.right() + 1;
        covered.append({std::clamp(from, 0, length), std::clamp(to, 0, length)});
    }
    std::sort(covered.begin(), covered.end());
    Stretch longest{0, 0};
    int at = 0;
    for (const auto& [from, to] : covered) {
        if (from - at > longest.length) longest = {at, from - at};
        at = std::max(at, to);
    }
    if (length - at > longest.length) longest = {at, length - at};
    return longest;
}

}  // namespace

void installEverywhere() {
    // On the whole application: a focus anywhere follows the same rule.
    AppWideFilter<BringIntoView>::install();
}

void removeEverywhere() {
    AppWideFilter<BringIntoView>::remove();
}

bool installed() {
    return AppWideFilter<BringIntoView>::current() != nullptr;
}

void scrollIntoView(QWidget* widget) {
    // The ring reaches this far outside the control, and a margin as wide again keeps it off
    // the view's edge. QScrollArea::ensureWidgetVisible keeps a margin only once it scrolls:
    // a control in view to its edge, its ring cut, it leaves as it is.
    constexpr int kMargin = 2 * (focus_ring::kWidth + focus_ring::kLining);
    const QList<QScrollArea*> areas = areasAround(widget);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        QScrollArea* area = areas[i];
        QScrollArea* around = i + 1 < areas.size() ? areas[i + 1] : nullptr;
        const QList<QRect> floating = floatingOver(area, around, widget);
        const QRect control(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
        const QSize view = area->viewport()->size();
        // Along each direction: the control with its margin where it fits, else its start, in the
        // part of the view that nothing floating over it covers across the control's breadth.
        const auto bring = [](QScrollBar* bar, int start, int length, Stretch clear, int view) {
            const int from = start - kMargin;
            const int to = start + length + kMargin;
            const int shownFrom = bar->value() + clear.from;
            if (to - from <= clear.length) {
                if (from < shownFrom) {
                    bar->setValue(from - clear.from);
                } else if (to > shownFrom + clear.length) {
                    bar->setValue(to - clear.from - clear.length);
                }
            } else if (to - from <= view && clear.from == 0 && clear.length < view) {
                // Longer than the part nothing floats over, which a floating widget ends, yet not
                // than the view: its end stays clear before that widget, and its start goes past
                // the view's edge, which cuts it as it cuts any control longer than the view.
                // Nothing floating lies over what shows of it and its ring.
                if (start > shownFrom || to > shownFrom + clear.length) {
                    bar->setValue(to - clear.length);
                }
            } else if (start < shownFrom || start + kMargin > shownFrom + clear.length) {
                bar->setValue(from - clear.from);
            }
        };
        // Down first: a control brought below a floating button is then clear of it along its
        // row too.
        const QRect before(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        bring(area->verticalScrollBar(), control.y(), control.height(),
              clearStretch(view.height(), floating, Qt::Vertical,
                           before.adjusted(-kMargin, -kMargin, kMargin, kMargin)),
              view.height());
        const QRect after(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        bring(area->horizontalScrollBar(), control.x(), control.width(),
              clearStretch(view.width(), floating, Qt::Horizontal,
                           after.adjusted(-kMargin, -kMargin, kMargin, kMargin)),
              view.width());
    }
}

void floatsOverPages(QWidget* floating) {
    const QList<Floating*>& known = Floating::all();
    const bool already = std::any_of(known.begin(), known.end(), [floating](const Floating* f) {
        return f->widget() == floating;
    });
    if (!already) new Floating(floating);
}

}  // namespace in_view
