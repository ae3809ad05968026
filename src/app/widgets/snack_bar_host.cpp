#include "app/widgets/snack_bar_host.h"

#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "app/l10n/localization.h"

namespace {
constexpr char kHostName[] = "snackBarHost";

// Whether `page` stands on a page of a stack that shows another one.
bool leftBehind(const QWidget* page) {
    for (const QWidget* widget = page; widget->parentWidget(); widget = widget->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
        if (stack && stack->currentWidget() != widget) return true;
    }
    return false;
}

// Matches the standing entry of `state`.
auto ofState(int state) {
    return [state](const auto& standing) { return standing.state == state; };
}

// Whether the message's teller is gone.
bool orphaned(const SnackBarContent& message) {
    return message.hasTeller && !message.teller;
}

// Whether the message stays until it is dismissed.
bool lasts(const SnackBarContent& message) {
    return message.duration >= kOneDay;
}
}  // namespace

SnackBarHost::SnackBarHost(QWidget* window)
    : QObject(window), window_(window), timer_(new QTimer(this)), roomGrace_(new QTimer(this)) {
    setObjectName(kHostName);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
    roomGrace_->setSingleShot(true);
    connect(roomGrace_, &QTimer::timeout, this, [this] { giveBackRoomWhenClear(false); });
    window_->installEventFilter(this);
    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this,
            &SnackBarHost::retell);
}

bool SnackBarHost::accept(SnackBarContent& content) {
    if (content.firstText.isEmpty()) content.firstText = content.text;
    content.hasTeller = content.hasTeller || content.teller;
    QWidget* page = content.about;
    if (!page || page == window_) return true;
    // Told once its page was left (a reply that came late): it would tell of a page not shown.
    if (leftBehind(page)) return false;
    content.aboutPage = page;
    if (pages_.insert(page).second) {
        page->installEventFilter(this);
        connect(page, &QObject::destroyed, this, [this, page] {
            pages_.erase(page);
            forgetPage(page);
        });
    }
    return true;
}

void SnackBarHost::dropWaiting(const std::function<bool(const SnackBarContent&)>& matches) {
    std::erase_if(queue_, matches);
    std::erase_if(kept_, matches);
}

void SnackBarHost::dropSupersededBy(const SnackBarContent& newer) {
    // A newer failure or a new action under way supersedes what earlier actions left, also what
    // waits for its page to be shown again; the same text again is shown once.
    const bool lasting = lasts(newer);
    dropWaiting([&](const SnackBarContent& waiting) {
        return waiting.text == newer.text || (lasting && lasts(waiting));
    });
}

void SnackBarHost::forgetPage(const QObject* page) {
    dropWaiting([page](const SnackBarContent& told) { return told.aboutPage == page; });
    if (current_ && current_->content().aboutPage == page) {
        takeDownCurrent();
        showNext();
        if (!current_) noneShown();
    }
}

void SnackBarHost::leavePage(const QObject* page) {
    const auto aboutPage = [page](const SnackBarContent& told) { return told.aboutPage == page; };
    const bool shown = current_ && aboutPage(current_->content());
    // The one on screen comes back first, then those that waited behind it.
    if (shown && lasts(current_->content())) kept_.push_back(current_->content());
    for (const SnackBarContent& waiting : queue_) {
        if (aboutPage(waiting) && lasts(waiting)) kept_.push_back(waiting);
    }
    std::erase_if(queue_, aboutPage);
    if (!shown) return;
    takeDownCurrent();
    showNext();
    if (!current_) noneShown();
}

void SnackBarHost::returnToPage(const QObject* page) {
    const auto aboutPage = [page](const SnackBarContent& told) { return told.aboutPage == page; };
    std::vector<SnackBarContent> back;
    for (const SnackBarContent& kept : kept_) {
        if (aboutPage(kept)) back.push_back(kept);
    }
    if (back.empty()) return;
    std::erase_if(kept_, aboutPage);
    for (auto told = back.rbegin(); told != back.rend(); ++told) queue_.push_front(*told);
    // An action's message on screen keeps it; a standing state's comes back after them.
    if (current_ && !currentState_) return;
    takeDownCurrent();
    showNext();
}

bool SnackBarHost::dropOrphans() {
    dropWaiting(orphaned);
    std::erase_if(standing_, [](const Standing& standing) { return orphaned(standing.content); });
    if (!current_ || !orphaned(current_->content())) return false;
    takeDownCurrent();
    return true;
}

void SnackBarHost::retell() {
    if (dropOrphans()) {
        showNext();
        if (!current_) noneShown();
    }
    for (SnackBarContent& waiting : queue_) {
        if (waiting.words) waiting.text = waiting.words();
    }
    for (SnackBarContent& kept : kept_) {
        if (kept.words) kept.text = kept.words();
    }
    for (Standing& standing : standing_) {
        if (standing.content.words) standing.content.text = standing.content.words();
    }
    if (current_ && current_->content().words) {
        current_->retell();
        place();
        emit currentChanged();
    }
}

void SnackBarHost::makeRoomInWindow() {
    makesRoom_ = true;
    place();
}

SnackBarHost* SnackBarHost::of(QWidget* widget) {
    if (SnackBarHost* host = find(widget)) return host;
    return new SnackBarHost(widget->window());
}

SnackBarHost* SnackBarHost::find(const QWidget* widget) {
    return widget->window()->findChild<SnackBarHost*>(kHostName, Qt::FindDirectChildrenOnly);
}

void SnackBarHost::showSnackBar(const SnackBarContent& given) {
    SnackBarContent content = given;
    if (!accept(content)) return;
    dropSupersededBy(content);
    keepShownFor(content);
    takeDownCurrent();
    queue_.push_front(content);
    showNext();
}

void SnackBarHost::keepShownFor(const SnackBarContent& next) {
    if (!current_ || currentState_) return;
    const SnackBarContent shown = current_->content();
    // A brief message must not take away a failure the player has not dismissed yet, and one
    // that came in the same moment as this one is still to be read.
    const bool unread = !lasts(shown) && shownFor_.elapsed() < readingTime_.count();
    if (shown.text != next.text && ((lasts(shown) && !lasts(next)) || unread)) {
        queue_.push_front(shown);
    }
}

void SnackBarHost::showStanding(int state, const SnackBarContent& given) {
    SnackBarContent content = given;
    if (!accept(content)) return;
    const auto told = std::find_if(standing_.begin(), standing_.end(), ofState(state));
    bool seen = false;
    if (told != standing_.end()) {
        if (told->content.text == content.text) return;
        seen = told->seen;
        standing_.erase(told);
    }
    standing_.push_back({state, content, false, seen});
    // An action's message on screen keeps it; the state comes up after it.
    if (current_ && !currentState_) return;
    takeDownCurrent();
    showNext();
}

void SnackBarHost::endStanding(int state) {
    std::erase_if(standing_, ofState(state));
    std::erase_if(
        queue_, [state](const SnackBarContent& waiting) { return waiting.endsWithState == state; });
    if (current_ && (currentState_ == state || current_->content().endsWithState == state)) {
        takeDownCurrent();
        showNext();
        if (!current_) noneShown();
    }
}

void SnackBarHost::showStandingNow(int state, const SnackBarContent& given) {
    SnackBarContent content = given;
    if (!accept(content)) return;
    const auto told = std::find_if(standing_.begin(), standing_.end(), ofState(state));
    const bool seen = told != standing_.end() && told->seen;
    if (told != standing_.end()) standing_.erase(told);
    standing_.push_back({state, content, false, seen});
    keepShownFor(content);
    takeDownCurrent();
    standing_.back().seen = true;
    present(content, state);
}

bool SnackBarHost::holds(int state) const {
    const auto told = std::find_if(standing_.begin(), standing_.end(), ofState(state));
    return told != standing_.end() && !orphaned(told->content);
}

bool SnackBarHost::seen(int state) const {
    const auto told = std::find_if(standing_.begin(), standing_.end(), ofState(state));
    return told != standing_.end() && !orphaned(told->content) && told->seen;
}

void SnackBarHost::takeDownCurrent() {
    timer_->stop();
    if (current_) {
        current_->hide();
        current_->deleteLater();
        current_ = nullptr;
    }
    currentState_.reset();
}

void SnackBarHost::noneShown() {
    // The strip stays for a moment, for a message that may follow. Given back while a page is
    // scrolled to its end, it would move the page under the player's pointer (the page would
    // drop by the strip's height): such a page keeps it until the player scrolls, the pointer
    // leaves, or the page is changed or covered.
    stopFollowingRoom();
    if (room_ > 0) {
        roomGrace_->start(roomGraceMs_);
        for (QScrollArea* area : window_->findChildren<QScrollArea*>()) {
            QScrollBar* bar = area->verticalScrollBar();
            // Scrolled back from its end, the page moves that way anyway: the strip goes along.
            const auto scrolled = [this, last = bar->value()](int value) mutable {
                const bool back = value < last;
                last = value;
                if (back) {
                    releaseRoom();
                } else {
                    giveBackRoomWhenClear(true);
                }
            };
            roomFollows_.push_back(connect(bar, &QScrollBar::valueChanged, this, scrolled));
        }
        for (QStackedWidget* stack : window_->findChildren<QStackedWidget*>()) {
            roomFollows_.push_back(
                connect(stack, &QStackedWidget::currentChanged, this, &SnackBarHost::releaseRoom));
        }
    }
    emit currentChanged();
}

bool SnackBarHost::givingBackMoves(bool evenWhereItFits) const {
    // Only the areas that reach down to the strip grow by it.
    const int edge = window_->height() - room_;
    for (const QScrollArea* area : window_->findChildren<QScrollArea*>()) {
        if (!area->isVisible() || area->window() != window_) continue;
        if (area->mapTo(window_, QPoint(0, area->height())).y() < edge) continue;
        const QScrollBar* bar = area->verticalScrollBar();
        if (bar->value() <= std::max(0, bar->maximum() - room_)) continue;
        if (evenWhereItFits || bar->maximum() > room_) return true;
    }
    return false;
}

void SnackBarHost::giveBackRoomWhenClear(bool evenWhereItFits) {
    if (current_ || room_ == 0 || givingBackMoves(evenWhereItFits)) return;
    giveBackRoom();
}

void SnackBarHost::releaseRoom() {
    if (current_ || room_ == 0) return;
    giveBackRoom();
}

void SnackBarHost::stopFollowingRoom() {
    roomGrace_->stop();
    for (const QMetaObject::Connection& follows : roomFollows_) disconnect(follows);
    roomFollows_.clear();
}

void SnackBarHost::giveBackRoom() {
    stopFollowingRoom();
    if (room_ == 0) return;
    room_ = 0;
    window_->setContentsMargins(0, 0, 0, 0);
    if (QLayout* layout = window_->layout()) layout->activate();
    emit roomChanged();
}

void SnackBarHost::hideCurrent() {
    if (currentState_) {
        for (Standing& s : standing_) {
            if (s.state == *currentState_) s.dismissed = true;
        }
    }
    takeDownCurrent();
    showNext();
    if (!current_) noneShown();
}

void SnackBarHost::withdraw(const QString& text) {
    const auto toldAs = [&text](const SnackBarContent& message) {
        return message.firstText == text || message.text == text;
    };
    dropWaiting(toldAs);
    if (current_ && !currentState_ && toldAs(current_->content())) hideCurrent();
}

int SnackBarHost::waiting() const {
    const auto pending = std::count_if(
        standing_.begin(), standing_.end(),
        [this](const Standing& s) { return !s.dismissed && s.state != currentState_; });
    return int(queue_.size() + pending);
}

qint64 SnackBarHost::currentDurationMs() const {
    return current_ ? qint64(current_->content().duration.count()) : 0;
}

void SnackBarHost::showNext() {
    dropOrphans();
    if (!queue_.empty()) {
        const SnackBarContent content = std::move(queue_.front());
        queue_.pop_front();
        present(content, std::nullopt);
        return;
    }
    const auto state = std::find_if(standing_.rbegin(), standing_.rend(),
                                    [](const Standing& s) { return !s.dismissed; });
    if (state == standing_.rend()) return;
    state->seen = true;
    present(state->content, state->state);
}

void SnackBarHost::present(const SnackBarContent& content, std::optional<int> state) {
    // The strip of the message before stays for this one.
    stopFollowingRoom();
    currentState_ = state;
    auto* bar = new SnackBar(content, window_);
    current_ = bar;
    shownFor_.start();
    connect(bar, &SnackBar::actionTriggered, this, [this, bar] {
        if (bar->content().onAction) bar->content().onAction();
        if (current_ == bar) hideCurrent();
    });
    place();
    bar->standApartFrom(pageColourBehind(bar->geometry()));
    bar->show();
    bar->raise();
    // Slides up from the window's bottom edge.
    slide_ = new QPropertyAnimation(bar, "pos", bar);
    slide_->setDuration(250);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    slide_->setStartValue(QPoint(0, window_->height()));
    slide_->setEndValue(bar->pos());
    slide_->start(QAbstractAnimation::DeleteWhenStopped);
    // QTimer counts in int milliseconds (about 24 days), which holds a one-day message.
    timer_->start(int(std::min<qint64>(content.duration.count(), std::numeric_limits<int>::max())));
    emit currentChanged();
}

QColor SnackBarHost::pageColourBehind(const QRect& place) const {
    // The page as drawn there, before the bar is shown: its fill may be painted by any widget.
    const QImage page = window_->grab(place).toImage();
    if (page.isNull() || page.width() < 1 || page.height() < 1)
        return window_->palette().window().color();
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = 0; y < page.height(); y += std::max(1, page.height() / 4)) {
        for (int x = 0; x < page.width(); x += std::max(1, page.width() / 16)) {
            const QColor colour = page.pixelColor(x, y);
            red += colour.redF();
            green += colour.greenF();
            blue += colour.blueF();
            ++count;
        }
    }
    return QColor::fromRgbF(float(red / count), float(green / count), float(blue / count));
}

void SnackBarHost::finishAnimations() {
    if (slide_) slide_->setCurrentTime(slide_->duration());
}

void SnackBarHost::place() {
    if (!current_) return;
    // A slide still under way would carry the bar back to where the old size put it.
    if (slide_) slide_->stop();
    const int width = window_->width();
    int height = qMax(SnackBar::kMinHeight, current_->heightForWidth(width));
    if (makesRoom_) {
        // The bar fills the strip kept for an earlier one: made smaller, it would move the page.
        height = std::max(height, room_);
        // The content gives up the bar's strip now, before the bar is drawn: nothing of it is
        // ever under the bar, where a click meant for it would land on the bar. One layout.
        if (height != room_) {
            stopFollowingRoom();
            room_ = height;
            window_->setContentsMargins(0, 0, 0, height);
            if (QLayout* layout = window_->layout()) layout->activate();
            emit roomChanged();
        }
    }
    current_->setGeometry(0, window_->height() - height, width, height);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        // The page is laid out anew anyway: the strip of a message gone goes too, and a shown
        // one's is measured again.
        if (!current_) giveBackRoom();
        if (current_) room_ = 0;
        place();
    }
    // With the pointer gone, giving the strip back moves nothing under it.
    if (watched == window_ && event->type() == QEvent::Leave) releaseRoom();
    // A page left behind takes its messages along (a minimised window's pages stay); those that
    // stay until dismissed come back with it.
    if (watched != window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        leavePage(watched);
    }
    if (watched != window_ && event->type() == QEvent::Show) returnToPage(watched);
    return QObject::eventFilter(watched, event);
}
