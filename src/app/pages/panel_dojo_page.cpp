#include "app/pages/panel_dojo_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/keyboard/reading_order.h"
#include "app/keyboard/scroll_stops.h"
#include "app/keyboard/tab_stops.h"
#include "app/l10n/localization.h"
#include "app/pages/build_card.h"
#include "app/platform/app_settings.h"
#include "app/platform/clipboard.h"
#include "app/platform/http_client.h"
#include "app/platform/preferences.h"
#include "app/platform/request_failure_text.h"
#include "app/platform/saved_builds_store.h"
#include "app/platform/url_opener.h"
#include "app/widgets/content_scroll_area.h"
#include "app/widgets/list_state.h"
#include "app/widgets/open_link.h"
#include "app/widgets/pager.h"
#include "app/widgets/save_notice.h"
#include "app/widgets/show_laid_out.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/characters/character_manager.h"
#include "core/components/community/saved_builds.h"
#include "core/components/footer/footer_model.h"
#include "core/logging.h"

namespace {

using community::BuildList;

const QColor kRed(0xF4, 0x43, 0x36);

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    label->setContentsMargins(8, 8, 8, 8);
    return label;
}

int barExtent(const QWidget* widget) {
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

// The height a row of cards `cardHeight` high takes with its sideways scroll bar.
int rowHeight(int cardHeight, const QWidget* widget) {
    return cardHeight + barExtent(widget);
}

// A strip that scrolls sideways through `cards`, in order.
QScrollArea* cardStrip(const QList<BuildCard*>& cards, int cardHeight, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("cardStrip"));
    // Tab goes from the control before the row straight to its first card: the row is no stop.
    area->setFocusPolicy(Qt::ClickFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFixedHeight(rowHeight(cardHeight, parent));
    auto* row = new QWidget(area);
    row->setObjectName(QStringLiteral("cardRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (BuildCard* card : cards) {
        card->setParent(row);
        layout->addWidget(card);
    }
    layout->addStretch();
    row->setFixedHeight(cardHeight);
    area->setWidget(row);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    return area;
}

// A strip that scrolls sideways through cards `cardWidth` wide, as cardStrip() does, but makes a
// card only while it is in view or next to the view and deletes it once it is further away:
// however many cards the strip holds, it costs what the cards of one view cost. `make` makes the
// card of a slot, 0 at the left. It starts empty; setCount() tells it how many slots there are.
class LazyCardStrip : public QScrollArea {
  public:
    LazyCardStrip(int cardWidth, int cardHeight, std::function<BuildCard*(int slot)> make,
                  QWidget* parent)
        : QScrollArea(parent), cardWidth_(cardWidth), make_(std::move(make)) {
        setObjectName(QStringLiteral("cardStrip"));
        // No stop of Tab's, as cardStrip()'s row; it still takes a focus policy, which is what
        // places its cards' controls after it in the focus chain (see orderFocus). Tab makes the
        // card it goes to, so the strip never needs to be a stop to scroll.
        setFocusPolicy(Qt::ClickFocus);
        scroll_stops::reachedByTab(this);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFixedHeight(rowHeight(cardHeight, parent));
        row_ = new QWidget(this);
        row_->setObjectName(QStringLiteral("cardRow"));
        row_->setFixedSize(0, cardHeight);
        setWidget(row_);
        viewport()->setAutoFillBackground(false);
        row_->setAutoFillBackground(false);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
        row_->installEventFilter(this);
    }

    // The number of slots, which may grow as the cards' data is read.
    void setCount(int count) {
        count_ = count;
        row_->setFixedWidth(count * cardWidth_);
        place();
    }
    int count() const { return count_; }

    // The card of `slot` (0 to count() - 1), made now if it is not.
    BuildCard* cardAt(int slot) {
        if (made_.count(slot) == 0) {
            made_[slot] = make(slot);
            orderFocus();
        }
        return made_[slot];
    }

    // The slot of the card that holds `widget`, or -1.
    int slotOf(const QWidget* widget) const {
        for (const auto& [slot, card] : made_) {
            if (card == widget || card->isAncestorOf(widget)) return slot;
        }
        return -1;
    }

    // Makes the card that Tab (`forward`) or Shift+Tab is about to reach from the focus, which
    // may be far from the view: the first card (the last going back) as the focus comes into
    // the row, whatever its scroll, and the card beside as the focus leaves a card along it.
    void makeCardTabReaches(bool forward) {
        QWidget* focus = QApplication::focusWidget();
        if (count_ == 0 || focus == nullptr) return;
        const QWidget* stop = tab_stops::next(focus, forward);
        const int from = slotOf(focus);
        int slot = 0;
        if (from >= 0) {
            if (stop != nullptr && slotOf(stop) == from) return;
            slot = from + (forward ? 1 : -1);
        } else {
            if (stop == nullptr || !row_->isAncestorOf(stop)) return;
            slot = forward ? 0 : count_ - 1;
        }
        if (slot >= 0 && slot < count_) cardAt(slot);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A drag over the row has ended: the cards it carried far away can go, once the release
        // has passed through them.
        if (watched == row_ && event->type() == QEvent::MouseButtonRelease) {
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        }
        return QScrollArea::eventFilter(watched, event);
    }

  private:
    // Makes the cards in view and one on each side, which the keyboard reaches next, and lets
    // the others go, except the one holding the focus and any while a mouse button is down.
    void place() {
        if (count_ == 0) return;
        const int left = horizontalScrollBar()->value();
        const int first = std::max(0, left / cardWidth_ - 1);
        const int last = std::min(count_ - 1, (left + viewport()->width()) / cardWidth_ + 1);
        const QWidget* focus = QApplication::focusWidget();
        // A card that took a press would leave the pointer's drag or click without a receiver
        // in the window: the cards wait for the release.
        const bool pressed = QGuiApplication::mouseButtons() != Qt::NoButton;
        for (auto it = made_.begin(); it != made_.end();) {
            BuildCard* card = it->second;
            const bool near = it->first >= first && it->first <= last;
            if (near || pressed || (focus && card->isAncestorOf(focus))) {
                ++it;
                continue;
            }
            // Later: the wheel or press that scrolled the strip may still be on its way through
            // the card.
            card->hide();
            card->setParent(nullptr);
            card->deleteLater();
            it = made_.erase(it);
        }
        bool added = false;
        for (int slot = first; slot <= last; ++slot) {
            if (made_.count(slot) != 0) continue;
            made_[slot] = make(slot);
            added = true;
        }
        if (added) orderFocus();
    }

    BuildCard* make(int slot) {
        BuildCard* card = make_(slot);
        card->setParent(row_);
        card->move(slot * cardWidth_, 0);
        card->show();
        return card;
    }

    // A card made later would come last in the window's focus chain: the cards' controls follow
    // the strip left to right, as they do when all are made at once.
    void orderFocus() {
        QWidget* previous = this;
        for (const auto& [slot, card] : made_) {
            for (QWidget* control : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if ((control->focusPolicy() & Qt::TabFocus) == 0) continue;
                QWidget::setTabOrder(previous, control);
                previous = control;
            }
        }
    }

    int count_ = 0;
    int cardWidth_;
    std::function<BuildCard*(int)> make_;
    QWidget* row_ = nullptr;
    std::map<int, BuildCard*> made_;
};

// How many saved entries a turn of the event loop reads: a few milliseconds' work, so that the
// page opens after the first turn's and a long list never stops the window.
constexpr std::size_t kSavedEntriesPerTurn = 32;

// The saved entries a strip shows, read newest first a turn at a time. Only the stored texts and
// the slots' entries are kept; an entry is read again when its card is made.
struct SavedReading {
    QStringList texts;
    std::string filter;
    // The stored index of each slot's entry, left to right.
    std::vector<std::size_t> shown;
    // How many entries, newest first, have been looked at.
    std::size_t read = 0;

    community::SavedEntry entry(std::size_t index) const {
        return community::readSavedBuild(index, texts[qsizetype(index)].toStdString());
    }
};

// Reads the next turn's entries into the strip, and on until it has `slotsNow` slots, and leaves
// the rest to the next turn.
void readSavedEntries(LazyCardStrip* strip, const std::shared_ptr<SavedReading>& reading,
                      std::size_t slotsNow = 0) {
    const std::size_t count = std::size_t(reading->texts.size());
    const std::size_t end = std::min(count, reading->read + kSavedEntriesPerTurn);
    for (; reading->read < end || (reading->read < count && reading->shown.size() < slotsNow);
         ++reading->read) {
        const community::SavedEntry entry =
            reading->entry(community::slotIndex(count, reading->read));
        logging::logger().info("saved build: " + logging::quoted(entry.text));
        const community::SlotContent content = community::slotContent(entry, reading->filter);
        if (content == community::SlotContent::nothing) continue;
        if (content == community::SlotContent::placeholder) {
            logging::logger().info("saved build " + std::to_string(entry.index) +
                                   " cannot be read: " + entry.error);
        }
        reading->shown.push_back(entry.index);
    }
    strip->setCount(int(reading->shown.size()));
    // Dropped with the strip when the section is read again or the page goes.
    if (reading->read < count) {
        QTimer::singleShot(0, strip, [strip, reading] { readSavedEntries(strip, reading); });
    }
}

// The strip of the saved builds' `content`, or null.
LazyCardStrip* savedStripIn(const QWidget* content) {
    if (content == nullptr) return nullptr;
    return dynamic_cast<LazyCardStrip*>(
        content->findChild<QScrollArea*>(QStringLiteral("cardStrip")));
}

QList<BuildCard*> cardsIn(const QWidget* content) {
    QList<BuildCard*> cards;
    if (content == nullptr) return cards;
    const QWidget* row = content->findChild<QWidget*>(QStringLiteral("cardRow"));
    if (row == nullptr) return cards;
    for (QObject* child : row->children()) {
        if (auto* card = qobject_cast<BuildCard*>(child)) cards.append(card);
    }
    // A lazy strip makes its cards in any order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const BuildCard* a, const BuildCard* b) { return a->x() < b->x(); });
    return cards;
}

QString shareLinkPrefixKey() {
    return appSettings().website + QString::fromLatin1(footer::kShareLinkPath);
}

QString listName(BuildList list) {
    return list == BuildList::verified ? QStringLiteral("verified builds")
                                       : QStringLiteral("shared builds");
}

}  // namespace

PanelDojoPage::PanelDojoPage(QWidget* parent)
    : Page(l10n::t("Panel Dojo"), parent),
      selectedCharacter_(QString::fromLatin1(community::kAllCharacters)) {
    setObjectName(QStringLiteral("panelDojoPage"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("panelDojoContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto* filterRow = new QWidget(content);
    filterRow->setFixedHeight(40);
    auto* filterLayout = new QHBoxLayout(filterRow);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filter_ = new QComboBox(filterRow);
    filter_->setObjectName(QStringLiteral("characterFilter"));
    filter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filterLayout->addStretch();
    filterLayout->addWidget(filter_);
    filterLayout->addStretch();
    column->addWidget(filterRow);
    fillFilter();
    connect(filter_, &QComboBox::activated, this,
            [this](int index) { selectCharacter(filter_->itemData(index).toString()); });

    const auto addList = [&](BuildList list, int cardHeight, const char* name) {
        ListSlot& s = slot(list);
        s.state = new ListState(rowHeight(cardHeight, content), content);
        s.state->setObjectName(QString::fromLatin1(name) + QStringLiteral("List"));
        s.state->setRetryText(l10n::t("Retry"));
        s.pager = new Pager(kPagerWidth, content);
        s.pager->setObjectName(QString::fromLatin1(name) + QStringLiteral("Pager"));
        connect(s.state, &ListState::retryRequested, this, [this, list] { fetch(list); });
        connect(s.pager, &Pager::pageChanged, this, [this, list] {
            if (!resettingPages_) fetch(list);
        });
        column->addWidget(s.state);
        column->addWidget(s.pager);
    };

    column->addWidget(heading(l10n::t("See verified builds"), content));
    addList(BuildList::verified, kVerifiedHeight, "verified");

    savedSection_ = new QWidget(content);
    savedSection_->setObjectName(QStringLiteral("savedSection"));
    savedColumn_ = new QVBoxLayout(savedSection_);
    savedColumn_->setContentsMargins(0, 0, 0, 0);
    savedColumn_->setSpacing(0);
    savedMessage_ = new QLabel(savedSection_);
    savedMessage_->setObjectName(QStringLiteral("savedMessage"));
    savedMessage_->setWordWrap(true);
    savedMessage_->setContentsMargins(8, 8, 8, 8);
    savedMessage_->setStyleSheet(QStringLiteral("QLabel { color: #B71C1C; }"));
    savedMessage_->hide();
    savedColumn_->addWidget(savedMessage_);
    column->addWidget(savedSection_);

    column->addWidget(heading(l10n::t("See how everyone builds their characters"), content));
    addList(BuildList::everybody, kEverybodyHeight, "everybody");
    column->addStretch();
    // The lists' cards and the saved builds arrive after the sections are made, and come anew
    // with each page, filter and deletion: Tab still reads the page from the top down.
    reading_order::follow(content);

    auto* scroll = new ContentScrollArea(content, this);
    scroll->setObjectName(QStringLiteral("panelDojoScroll"));
    setBody(scroll);

    fetch(BuildList::verified);
    refreshSaved();
    fetch(BuildList::everybody);
}

PanelDojoPage::ListSlot& PanelDojoPage::slot(BuildList list) {
    return lists_[list == BuildList::verified ? 0 : 1];
}

const PanelDojoPage::ListSlot& PanelDojoPage::slot(BuildList list) const {
    return lists_[list == BuildList::verified ? 0 : 1];
}

Pager* PanelDojoPage::pager(BuildList list) const {
    return slot(list).pager;
}

ListState* PanelDojoPage::list(BuildList list) const {
    return slot(list).state;
}

QList<BuildCard*> PanelDojoPage::cards(BuildList list) const {
    const ListState* state = slot(list).state;
    if (state->face() != ListState::Face::content) return {};
    return cardsIn(state->content());
}

QList<BuildCard*> PanelDojoPage::savedCards() const {
    return cardsIn(savedContent_);
}

bool PanelDojoPage::focusNextPrevChild(bool next) {
    // The saved builds' row makes only the cards near its view; the one Tab goes to is made
    // first, wherever the row is scrolled.
    if (LazyCardStrip* strip = savedStripIn(savedContent_)) strip->makeCardTabReaches(next);
    return Page::focusNextPrevChild(next);
}

void PanelDojoPage::fillFilter() {
    const QString language = l10n::Localization::instance().languageCode();
    for (const std::string& value : community::filterItems()) {
        QString label;
        if (value == community::kAllCharacters) {
            label = l10n::t("ALL");
        } else if (const CharacterPtr character = CharacterManager::findCharacter(value)) {
            label = QString::fromStdString(character->getName(language.toStdString()));
        }
        // A table character the catalog lacks still filters; it shows its id.
        if (label.isEmpty()) label = QString::fromStdString(value);
        filter_->addItem(label, QString::fromStdString(value));
    }
    filter_->setCurrentIndex(0);
}

void PanelDojoPage::selectCharacter(const QString& value) {
    const int index = filter_->findData(value);
    if (index < 0) return;
    filter_->setCurrentIndex(index);
    selectedCharacter_ = value;
    // A page of the previous filter may not exist under the new one: start again at page 1.
    resettingPages_ = true;
    for (ListSlot& s : lists_) s.pager->setPage(1);
    resettingPages_ = false;
    fetch(BuildList::verified);
    refreshSaved();
    fetch(BuildList::everybody);
}

void PanelDojoPage::fetch(BuildList list) {
    ListSlot& s = slot(list);
    const int request = ++s.latestRequest;
    s.state->showLoading();
    const QUrl url(appSettings().contentServer +
                   QString::fromStdString(community::listAddress(
                       list, s.pager->page(), selectedCharacter_.toStdString())));
    httpClient().get(
        url, {},
        [this, list, request](const HttpReply& reply) {
            // Only the latest request of a list answers: an older page or filter, late, must
            // neither replace the cards nor the page count.
            if (request != slot(list).latestRequest) {
                logging::logger().info("dropped a late reply of the " +
                                       listName(list).toStdString());
                return;
            }
            showReply(list, reply);
        },
        this);
}

void PanelDojoPage::showReply(BuildList list, const HttpReply& reply) {
    ListSlot& s = slot(list);
    const auto fail = [&](const request_failure::Failure& failure) {
        logging::logger().info("loading the " + listName(list).toStdString() +
                               " failed: " + request_failure::logText(failure));
        s.state->showFailure(l10n::t("The builds could not be loaded: ") + failureText(failure));
    };
    if (reply.status == 0) {
        fail(transportFailure(reply));
        return;
    }
    community::BuildListPage page;
    try {
        page = community::readBuildListReply(reply.status, jsonReplyText(reply).toStdString());
    } catch (const community::CommunityFormatError& error) {
        // Any other status fails the list whatever its body holds; the player learns the status.
        fail(reply.status != 200 ? request_failure::answered(reply.status, error.what())
                                 : request_failure::unreadable(error.what()));
        return;
    }
    s.pager->setPageCount(page.pageCount);
    for (const std::string& skipped : page.skipped) {
        logging::logger().info("skipped one of the " + listName(list).toStdString() + ", " +
                               skipped);
    }
    const bool verified = list == BuildList::verified;
    const int height = verified ? kVerifiedHeight : kEverybodyHeight;
    QList<BuildCard*> cards;
    std::vector<std::string> records;
    for (const community::DBuild& build : page.builds) {
        if (!community::showsCard(build.character, build.artifactAselect, build.artifactBselect)) {
            continue;
        }
        auto* card = new BuildCard(BuildCardData::shared(build, verified), height);
        const QString record = QString::fromStdString(build.buildinfo);
        const QString id = QString::fromStdString(build.id);
        connect(card, &BuildCard::copyClicked, this, [this, record] { copyRecord(record); });
        connect(card, &BuildCard::openLinkClicked, this, [this, id] { openShareLink(id); });
        cards.append(card);
    }
    s.state->showContent(cardStrip(cards, height, s.state));
}

void PanelDojoPage::refreshSaved() {
    showSaved(0);
}

void PanelDojoPage::showSaved(int rowOffset, int focusSlot) {
    // The content shown until now stays, out of the layout, until the new one stands in its
    // place: a focus inside goes straight from one to the other.
    const QPointer<QWidget> previous = savedContent_;
    if (previous) savedColumn_->removeWidget(previous);
    const auto dropPrevious = [this, previous] {
        if (!previous) return;
        // A focus no card took (the last build under the filter went) goes to a stop beside
        // the section on the page: the section may show nothing at all now.
        tab_stops::handOn(previous, savedSection_->parentWidget());
        // The press that asked for this may come from a card inside: delete it once that ends.
        previous->hide();
        previous->setParent(nullptr);
        previous->deleteLater();
    };
    Preferences& store = preferences();
    const QString key = QString::fromLatin1(footer::kSavedBuildsKey);
    QStringList messages;
    if (const std::optional<QString> aside = store.keptAsideFile()) {
        messages << l10n::t(community::kPreferencesKeptAside) + *aside;
    }
    const std::optional<QStringList> stored = store.getStringList(key);
    if (!stored && store.contains(key)) {
        logging::logger().error("the saved builds are not a list of texts");
        messages << l10n::t(community::kSavedListUnreadable);
    }
    savedMessage_->setText(messages.join(QLatin1Char('\n')));
    savedMessage_->setVisible(!messages.isEmpty());

    if (!stored || stored->isEmpty()) {
        logging::logger().info(std::string("project snapshot data is: ") +
                               (stored ? "[]" : "null"));
        dropPrevious();
        return;
    }
    auto reading = std::make_shared<SavedReading>();
    reading->texts = *stored;
    reading->filter = selectedCharacter_.toStdString();
    const auto makeCard = [this, reading](int slot) {
        const community::SavedEntry entry = reading->entry(reading->shown[std::size_t(slot)]);
        auto* card = new BuildCard(entry.build ? BuildCardData::saved(*entry.build, entry.index)
                                               : BuildCardData::unreadable(entry.index),
                                   kSavedHeight);
        const QString text = QString::fromStdString(entry.text);
        const std::size_t index = entry.index;
        connect(card, &BuildCard::copyClicked, this, [this, text] { copyRecord(text); });
        connect(card, &BuildCard::deleteClicked, this,
                [this, card, index, text] { deleteSaved(card, index, text); });
        return card;
    };
    auto* content = new QWidget(savedSection_);
    content->setObjectName(QStringLiteral("savedContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(heading(l10n::t("See Your Saved builds"), content));
    auto* strip = new LazyCardStrip(BuildCard::kWidth, kSavedHeight, makeCard, content);
    column->addWidget(strip);
    savedColumn_->addWidget(content);
    savedContent_ = content;
    // Every slot up to the offset's view and the focus's card is there at once, however long
    // the list: the row takes the offset, and the focus its card.
    const int shownTo = (rowOffset + savedSection_->width()) / BuildCard::kWidth + 1;
    readSavedEntries(strip, reading, std::size_t(std::max(shownTo, focusSlot) + 1));
    // Shown and laid out now rather than on a later turn, so that the new row takes the offset.
    showLaidOutNow(savedSection_);
    strip->horizontalScrollBar()->setValue(rowOffset);
    if (focusSlot >= 0 && strip->count() > 0) {
        tab_stops::handTo(strip->cardAt(std::min(focusSlot, strip->count() - 1))->deleteButton(),
                          previous);
    }
    dropPrevious();
}

void PanelDojoPage::copyRecord(const QString& text) {
    if (!clipboard().setText(text)) {
        logging::logger().error("copying a build record failed");
        showError(l10n::key("The build could not be copied to the clipboard"));
        return;
    }
    tell(SnackBarContent::told([] { return l10n::t("Copied to your clipboard !"); }));
}

void PanelDojoPage::openShareLink(const QString& id) {
    // The prefix is looked up as a key of its own, so that a language can point to its own site.
    const QString prefix = l10n::t(shareLinkPrefixKey());
    const QString link =
        QString::fromStdString(footer::shareLink(prefix.toStdString(), id.toStdString()));
    const QUrl url(link);
    if (!urlOpener().canOpen(url)) {
        logging::logger().error("Could not launch" +
                                l10n::t(QStringLiteral(" ") + shareLinkPrefixKey()).toStdString() +
                                id.toStdString());
        return;
    }
    if (!openLinkOrSay(this, url)) {
        logging::logger().error("Could not launch " + link.toStdString());
    }
}

void PanelDojoPage::deleteSaved(BuildCard* card, std::size_t index, const QString& text) {
    QPushButton* button = card->deleteButton();
    // One card deletes one entry: a second press (one that came before the section was
    // rebuilt) would take another entry of the same text.
    if (!button->isEnabled()) return;
    // Deleted from the list as stored now: another copy of the program may have changed it.
    switch (saved_builds::remove(preferences(), index, text)) {
        case saved_builds::DeleteResult::deleted:
            save_notice::end(this, save_notice::Standing::deleteFails);
            break;
        case saved_builds::DeleteResult::absent:
            // Absent or unreadable: nothing here may be written over.
            break;
        case saved_builds::DeleteResult::alreadyDeleted: {
            logging::logger().info("saved build " + std::to_string(index) +
                                   " was deleted before its deletion here");
            tell(SnackBarContent::told([] { return l10n::t("This build was already deleted"); }));
            break;
        }
        case saved_builds::DeleteResult::failed:
            logging::logger().error("writing the saved builds failed");
            save_notice::tellActionFailed(this, save_notice::Standing::deleteFails,
                                          l10n::key("This build could not be deleted"));
            return;
    }
    // The cards after the deleted one move into its place; the row and the page stay. The
    // focus on the button goes to the same button of the card now beside, in the deleted one's
    // place (the one before, when the last went): disabled or hidden with the focus, the button
    // would hand it on down the window's focus chain, and the page would scroll to where it
    // lands.
    const LazyCardStrip* strip = savedStripIn(savedContent_);
    const int slot = strip && button->hasFocus() ? strip->slotOf(card) : -1;
    showSaved(strip ? strip->horizontalScrollBar()->value() : 0, slot);
    button->setEnabled(false);
}

void PanelDojoPage::showError(const char* reasonKey) {
    tell(SnackBarContent::untilDismissed(
        [reasonKey] { return l10n::t("Error: ") + l10n::t(reasonKey); }, kRed));
}

void PanelDojoPage::tell(SnackBarContent content) {
    content.about = this;
    SnackBarHost::of(this)->showSnackBar(content);
}
