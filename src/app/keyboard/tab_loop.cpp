#include "app/keyboard/tab_loop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "app/widgets/app_wide_filter.h"

namespace tab_loop {

namespace {

// Every cover that lives, in the order they were made.
std::vector<Cover*>& covers() {
    static std::vector<Cover*> all;
    return all;
}

// The widget a shortcut event goes to stands for: the control itself, or the widget a
// QShortcut belongs to.
QWidget* shortcutOwner(QObject* receiver) {
    if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver);
    if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) {
        return qobject_cast<QWidget*>(shortcut->parent());
    }
    return nullptr;
}

// The focus comes back to `cover`.
void takeBack(const Cover* cover) {
    if (QWidget* home = cover->home()) home->setFocus(cover->reason());
}

// The cover's part of the focus: it sees each event before the program's other rules, so that a
// focus given to a control under a cover is taken back before anything acts on it (brings it
// into view, marks it, or the control itself).
class CoverFocus : public QObject {
  public:
    explicit CoverFocus(QObject* parent) : QObject(parent) {
        // A cover's control that had the focus and was deleted leaves its window with no focus
        // at all: the next key would go to the window, and Tab on under the cover.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now == nullptr && !covers().empty()) checkLater();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (covers().empty() || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::FocusIn: {
                Cover* cover = coverOver(widget->window());
                if (cover == nullptr) return false;
                if (cover->owns(widget)) {
                    cover->hadFocus(widget);
                    return false;
                }
                // Set by the program, passed on by Qt from a control of the cover that hid,
                // or given back with the window: the cover takes it back, and the control under
                // it never had it.
                emit cover->tookFocusFrom(widget);
                takeBack(cover);
                return true;
            }
            case QEvent::WindowActivate:
                // The window's focus may have gone while it was not active.
                checkLater();
                return false;
            case QEvent::Show:
                // A cover shown again (its page back from under another) has the focus back.
                if (std::any_of(covers().begin(), covers().end(), [widget](const Cover* cover) {
                        return cover->area() &&
                               (cover->area() == widget || widget->isAncestorOf(cover->area()));
                    })) {
                    checkLater();
                }
                return false;
            default:
                return false;
        }
    }

  private:
    // Once the events of this turn are through: the active window's cover has the focus.
    void checkLater() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                const Cover* cover = coverOver(QApplication::activeWindow());
                if (cover == nullptr) return;
                const QWidget* focus = QApplication::focusWidget();
                if (focus == nullptr || !cover->owns(focus)) takeBack(cover);
            },
            Qt::QueuedConnection);
    }

    bool pending_ = false;
};

// The cover's part of the keys: it sees each key after the program's other rules have, as the
// control it goes to would. Tab and Shift+Tab go round the cover's stops; a key for a control
// under the cover (the window itself where nothing has the focus, or a control's parent as an
// ignored key goes up) and a shortcut of one act nowhere.
class CoverKeys : public QObject {
  public:
    explicit CoverKeys(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (covers().empty()) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                if (!watched->isWidgetType()) return false;
                auto* widget = static_cast<QWidget*>(watched);
                const Cover* cover = coverOver(widget->window());
                if (cover == nullptr) return false;
                auto* key = static_cast<QKeyEvent*>(event);
                const std::optional<bool> forward = tabDirection(key);
                if (forward && event->type() == QEvent::KeyPress) {
                    stepRound(cover->stops(), *forward);
                    key->accept();
                    return true;
                }
                if (cover->owns(widget)) return false;
                key->accept();
                if (QApplication::focusWidget() == nullptr) takeBack(cover);
                return true;
            }
            case QEvent::Shortcut: {
                const QWidget* owner = shortcutOwner(watched);
                if (owner == nullptr) return false;
                const Cover* cover = coverOver(owner->window());
                return cover != nullptr && !cover->owns(owner);
            }
            default:
                return false;
        }
    }
};

}  // namespace

Cover::Cover(QWidget* area, std::function<QList<QWidget*>()> stops, Qt::FocusReason reason)
    : QObject(area), area_(area), stops_(std::move(stops)), reason_(reason) {
    covers().push_back(this);
}

Cover::~Cover() {
    std::erase(covers(), this);
}

QList<QWidget*> Cover::stops() const {
    if (stops_) return stops_();
    return area_ ? tabStopsIn(area_) : QList<QWidget*>{};
}

bool Cover::owns(const QWidget* widget) const {
    if (widget == nullptr || !area_) return false;
    if (widget == area_ || area_->isAncestorOf(widget)) return true;
    const QList<QWidget*> own = stops();
    return std::any_of(own.begin(), own.end(), [widget](const QWidget* stop) {
        return stop == widget || stop->isAncestorOf(widget);
    });
}

QWidget* Cover::home() const {
    if (last_ && last_->isVisible() && last_->isEnabled() && owns(last_)) return last_;
    const QList<QWidget*> own = stops();
    return own.isEmpty() ? area_.data() : own.first();
}

Cover* coverOver(const QWidget* window) {
    if (window == nullptr) return nullptr;
    const std::vector<Cover*>& all = covers();
    for (auto cover = all.rbegin(); cover != all.rend(); ++cover) {
        const QWidget* area = (*cover)->area();
        if (area && area->isVisible() && area->window() == window) return *cover;
    }
    return nullptr;
}

void installCoverKeys() {
    AppWideFilter<CoverKeys>::install();
}

void installCoverFocus() {
    AppWideFilter<CoverFocus>::install();
}

void removeCovers() {
    AppWideFilter<CoverFocus>::remove();
    AppWideFilter<CoverKeys>::remove();
}

bool coversInstalled() {
    return AppWideFilter<CoverKeys>::current() != nullptr &&
           AppWideFilter<CoverFocus>::current() != nullptr;
}

QList<QWidget*> tabStopsIn(const QWidget* container) {
    QList<QWidget*> stops;
    // The focus chain runs through the whole window and back; the container's part is picked out.
    for (QWidget* w = container->nextInFocusChain(); w != nullptr && w != container;
         w = w->nextInFocusChain()) {
        if (container->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(container) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            stops.append(w);
        }
    }
    return stops;
}

std::optional<bool> tabDirection(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
    if (key->key() == Qt::Key_Backtab) return false;
    if (key->key() == Qt::Key_Tab) return !(key->modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

qsizetype stepRound(qsizetype at, qsizetype count, bool forward) {
    if (at < 0) return forward ? 0 : count - 1;
    return (at + (forward ? 1 : count - 1)) % count;
}

bool stepRound(const QList<QWidget*>& stops, bool forward) {
    if (stops.isEmpty()) return false;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype to = stepRound(at, stops.size(), forward);
    stops[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QShortcut* closeOnEscape(QWidget* owner, Qt::ShortcutContext context, QObject* closer,
                         std::function<void()> close) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), owner);
    escape->setContext(context);
    QObject::connect(escape, &QShortcut::activated, closer, std::move(close));
    return escape;
}

}  // namespace tab_loop
