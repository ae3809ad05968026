#include "app/keyboard/focus_ring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/theme/theme_switcher.h"
#include "app/widgets/app_wide_filter.h"

namespace focus_ring {

namespace {

// How far outside the control the ring reaches.
constexpr int kReach = kWidth + kLining;
constexpr qreal kCornerRadius = 4;

// The ring itself: a rounded outline along its own edges, which the tracker keeps around the
// focused control; it takes no input.
class Ring : public QWidget {
  public:
    explicit Ring(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setColor(const QColor& color) {
        if (color == color_) return;
        color_ = color;
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        lining_ = theme::contrastRatio(color, white) >= theme::contrastRatio(color, black) ? white
                                                                                           : black;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const auto stroke = [&](const QColor& color, int inset, int width) {
            painter.setPen(QPen(color, width));
            const qreal middle = inset + width / 2.0;
            painter.drawRoundedRect(QRectF(rect()).adjusted(middle, middle, -middle, -middle),
                                    kCornerRadius, kCornerRadius);
        };
        stroke(color_, 0, kWidth);
        stroke(lining_, kWidth, kLining);
    }

  private:
    QColor color_;
    QColor lining_;
};

// The dynamic property of a dialog whose first focus is marked whatever opened it.
constexpr char kMarkFirstFocus[] = "focusRingMarksFirstFocus";

// Follows the keyboard focus through the whole program, answers whether the keyboard brought
// it, and keeps the ring around it.
class Tracker : public QObject {
  public:
    explicit Tracker(QObject* parent) : QObject(parent) {}
    ~Tracker() override { delete ring_; }

    QWidget* shown() const { return ring_ && ring_->isVisible() ? ring_.data() : nullptr; }

    bool brought(const QWidget* widget) const {
        return showing_ && widget && widget == target_ && widget->hasFocus();
    }

    // As after a mouse press: nothing is marked until a key moves the focus.
    void forgetKeyboard() {
        keyboardInUse_ = false;
        resumable_.clear();
        opening_ = nullptr;
        setShowing(false);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                // A modifier alone is no step of the keyboard's: Alt of an Alt+Tab to another
                // program reaches the window before the window system takes the Tab.
                if (!isModifierKey(static_cast<QKeyEvent*>(event)->key())) keyboardInUse_ = true;
                break;
            case QEvent::Shortcut:
                // A key a shortcut takes comes only as this, never as a key press (Esc closing
                // the drawer, Alt+Left going back). It acts on the window rather than on the
                // focused control: where the focus is once it has acted is where the next key
                // acts, also where it stayed (the speed dial's button, clicked open, closed by
                // Esc).
                keyboardInUse_ = true;
                QTimer::singleShot(0, this, [this] { markFocusOfTheKeyboard(); });
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                // The pointer is in use: the ring would only mark what was clicked.
                forgetKeyboard();
                break;
            case QEvent::FocusIn:
                if (watched->isWidgetType()) {
                    focusIn(static_cast<QWidget*>(watched),
                            static_cast<QFocusEvent*>(event)->reason());
                }
                break;
            case QEvent::FocusOut:
                if (watched == target_) focusOut(static_cast<QFocusEvent*>(event)->reason());
                break;
            case QEvent::Show:
                if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                    // Opened from the keyboard, the dialog's first focus is where the next key
                    // acts, so it is marked; opened with the mouse, it waits for the keyboard.
                    opening_ = dialog;
                    openingMarked_ = keyboardInUse_ || dialog->property(kMarkFirstFocus).toBool();
                }
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Hide:
            case QEvent::ParentChange:
                if (showing_ && watched != ring_ && isWatched(watched)) {
                    if (event->type() != QEvent::Move) recolour_ = true;
                    schedulePlace();
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    static bool isModifierKey(int key) {
        switch (key) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
            case Qt::Key_Super_L:
            case Qt::Key_Super_R:
            case Qt::Key_Hyper_L:
            case Qt::Key_Hyper_R:
            case Qt::Key_CapsLock:
            case Qt::Key_NumLock:
                return true;
            default:
                return false;
        }
    }

    static bool movedByKeyboard(Qt::FocusReason reason) {
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
               reason == Qt::ShortcutFocusReason;
    }

    // Whether the focus left for a moment only: a popup or another window took it, and it comes
    // back to where it was with the same reason.
    static bool leftForAMoment(Qt::FocusReason reason) {
        return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    }

    void focusIn(QWidget* widget, Qt::FocusReason reason) {
        if (widget == ring_ || widget->isWindow()) return;
        // The keyboard's mark comes back with the focus a popup or another window borrowed;
        // the focus moving on in that window by other means ends the wait for it.
        const bool back = leftForAMoment(reason) && isResumable(widget);
        if (back || !leftForAMoment(reason)) forgetResumable(widget->window());
        // Qt passes the focus on with a tab's reason from a control that hid or went off, also
        // after a click: only the keyboard in use makes that the keyboard's.
        const bool passedOn = std::exchange(passedOn_, false) && !keyboardInUse_;
        bool marked = false;
        if (opening_ && widget->window() == opening_) {
            // A dialog's first focus comes with whatever reason its opening gives it: how the
            // dialog was opened decides.
            opening_ = nullptr;
            marked = openingMarked_ && reason != Qt::MouseFocusReason;
        } else {
            // The focus told again to the control that has it and its mark (a dialog does so
            // as its window is activated) leaves the mark.
            const bool again = widget == target_ && showing_ && reason != Qt::MouseFocusReason;
            // The last input decides, as a browser's :focus-visible does: while the keyboard is
            // in use, every focus is where the next key acts, whoever moved it there (a page
            // turned, a drawer opened, a list rebuilt); after a click, only a key moves a mark.
            const bool keyboardMode = keyboardInUse_ && reason != Qt::MouseFocusReason;
            marked = keyboardMode || (movedByKeyboard(reason) && !passedOn) || back || again;
        }
        QWidget* before = target_;
        target_ = widget;
        if (before && before != widget) before->update();
        setShowing(marked);
        if (!showing_) return;
        watched_.clear();
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            watched_.emplace_back(w);
            if (w->isWindow()) break;
        }
        recolour_ = true;
        schedulePlace();
    }

    // Marks the focus as the keyboard's where it is not yet, while the keyboard is in use.
    void markFocusOfTheKeyboard() {
        QWidget* focus = QApplication::focusWidget();
        if (!keyboardInUse_ || !focus || (showing_ && focus == target_)) return;
        focusIn(focus, Qt::ShortcutFocusReason);
    }

    void focusOut(Qt::FocusReason reason) {
        passedOn_ = target_ && (!target_->isVisible() || !target_->isEnabled());
        if (showing_ && leftForAMoment(reason) && target_) {
            forgetResumable(target_->window());
            resumable_.emplace_back(target_);
        }
        setShowing(false);
    }

    // Tells the focused control and its window's style whether its focus is marked now, and
    // takes the ring away when it is not.
    void setShowing(bool showing) {
        showing_ = showing;
        if (target_) {
            target_->window()->setAttribute(Qt::WA_KeyboardFocusChange, showing);
            // A control that draws its own mark draws it again.
            target_->update();
        }
        if (!showing) hideRing();
    }

    bool isResumable(const QWidget* widget) const {
        return std::any_of(resumable_.begin(), resumable_.end(),
                           [widget](const QPointer<QWidget>& w) { return w == widget; });
    }

    // Ends the wait for the marked focus of `window` to come back (and for those gone).
    void forgetResumable(const QWidget* window) {
        resumable_.erase(std::remove_if(resumable_.begin(), resumable_.end(),
                                        [window](const QPointer<QWidget>& w) {
                                            return !w || w->window() == window;
                                        }),
                         resumable_.end());
    }

    bool isWatched(const QObject* object) const {
        return std::any_of(watched_.begin(), watched_.end(),
                           [object](const QPointer<QWidget>& w) { return w == object; });
    }

    void hideRing() {
        if (ring_) ring_->hide();
    }

    // Places the ring once the events of this turn are through: a scroll or a layout moves
    // the control and its parents in several steps.
    void schedulePlace() {
        if (placePending_) return;
        placePending_ = true;
        QTimer::singleShot(0, this, [this] {
            placePending_ = false;
            place();
        });
    }

    void place() {
        QWidget* widget = target_;
        if (!showing_ || !widget || !widget->isVisible() || !widget->hasFocus()) {
            hideRing();
            return;
        }
        QWidget* window = widget->window();
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QRect area = place.adjusted(-kReach, -kReach, kReach, kReach);
        // Cut only by the views the control scrolls in and by the window: a control that fills
        // its parent still shows a ring, and one scrolled partly out of view shows it around
        // the part in view.
        QRect shown = place;
        for (QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
            const auto* scroller = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            if (scroller && scroller->viewport() == up) {
                const QRect view(up->mapTo(window, QPoint(0, 0)), up->size());
                area &= view;
                shown &= view;
            }
        }
        area &= window->rect();
        shown &= window->rect();
        // A ring around nothing shown (a widget of no height, or one wholly scrolled away) would
        // be a line across whatever lies there.
        if (shown.isEmpty() || area.width() <= 2 * kWidth || area.height() <= 2 * kWidth) {
            hideRing();
            return;
        }
        if (!ring_) {
            ring_ = new Ring(window);
        } else if (ring_->parentWidget() != window) {
            ring_->setParent(window);
        }
        if (recolour_ || ring_->size() != area.size()) {
            recolour_ = false;
            ring_->hide();
            const QImage behind = window->grab(area).toImage();
            ring_->setColor(colorOver(behind, theme::primary(widget->palette())));
        }
        ring_->setGeometry(area);
        ring_->raise();
        ring_->show();
    }

    QPointer<QWidget> target_;
    // For each window, the marked control its focus left for a popup or another window.
    std::vector<QPointer<QWidget>> resumable_;
    // A dialog just shown whose first focus is still to come, and whether that focus is marked.
    QPointer<QDialog> opening_;
    bool openingMarked_ = false;
    std::vector<QPointer<QWidget>> watched_;
    QPointer<Ring> ring_;
    bool showing_ = false;
    // Whether a key (not a modifier alone) was pressed since the last mouse button or touch.
    bool keyboardInUse_ = false;
    // Whether the focus left a control that hid or went off, to be passed on by Qt.
    bool passedOn_ = false;
    bool placePending_ = false;
    bool recolour_ = false;
};

// The contrast that all but the least tenth of `pixels` keep with `color`: a stray pixel of
// text or an icon beside the control does not decide the colour.
double contrastOverMost(const std::vector<QColor>& pixels, const QColor& color) {
    std::vector<double> ratios;
    ratios.reserve(pixels.size());
    for (const QColor& pixel : pixels) ratios.push_back(theme::contrastRatio(color, pixel));
    const auto tenth = ratios.begin() + std::ptrdiff_t(ratios.size() / 10);
    std::nth_element(ratios.begin(), tenth, ratios.end());
    return *tenth;
}

}  // namespace

QColor colorOver(const QImage& behind, const QColor& preferred) {
    // The band the ring covers along the image's edges.
    const double ratio = behind.devicePixelRatio();
    const int band = std::max(1, int(kWidth * ratio));
    std::vector<QColor> pixels;
    for (int y = 0; y < behind.height(); ++y) {
        const bool edgeRow = y < band || y >= behind.height() - band;
        for (int x = 0; x < behind.width(); ++x) {
            if (edgeRow || x < band || x >= behind.width() - band) {
                pixels.push_back(behind.pixelColor(x, y));
            }
        }
    }
    if (pixels.empty()) return preferred;
    QColor opaque = preferred;
    opaque.setAlpha(255);
    if (contrastOverMost(pixels, opaque) >= kLeastContrast) return opaque;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastOverMost(pixels, black) >= contrastOverMost(pixels, white) ? black : white;
}

void installFocusRingEverywhere() {
    // On the whole application: the keys, clicks and focus of every window decide the marks.
    AppWideFilter<Tracker>::install();
}

void removeFocusRingEverywhere() {
    AppWideFilter<Tracker>::remove();
}

bool installed() {
    return AppWideFilter<Tracker>::current() != nullptr;
}

void forgetKeyboard() {
    if (Tracker* tracker = AppWideFilter<Tracker>::current()) tracker->forgetKeyboard();
}

QWidget* shownRing() {
    const Tracker* tracker = AppWideFilter<Tracker>::current();
    return tracker ? tracker->shown() : nullptr;
}

bool keyboardBroughtFocus(const QWidget* widget) {
    const Tracker* tracker = AppWideFilter<Tracker>::current();
    return tracker && tracker->brought(widget);
}

void markFirstFocusAlways(QDialog* dialog) {
    dialog->setProperty(kMarkFirstFocus, true);
}

}  // namespace focus_ring
