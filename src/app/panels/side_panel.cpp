/*
 * Fills a panel with a scrolling column: portrait, notice and link tiles, characters and
 * languages. rebuild() makes the whole column anew from the global variables, the character map
 * and the current language, and picking a character or language runs it again. Tiles are recorded
 * in three maps, by kind, character id and language code, through which the accessors, the focus
 * handling and the late character loads find them. Character records not yet loaded are fetched
 * from zero-delay timers after construction, and a finished load changes its own tile without a
 * rebuild.
 */
#include "app/panels/side_panel.h"

#include "core/program.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/keyboard/keyboard_reach.h"
#include "app/l10n/localization.h"
#include "app/pages/app_icon_page.h"
#include "app/pages/app_widget_page.h"
#include "app/pages/panel_dojo_page.h"
#include "app/pages/video_page.h"
#include "app/pages/website_page.h"
#include "app/platform/app_settings.h"
#include "app/platform/platform.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/hover_follows_scroll.h"
#include "app/widgets/image_component.h"
#include "app/widgets/list_tile.h"
#include "app/widgets/open_link.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/selectable_label.h"
#include "core/logging.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

using side_panel::EntryKind;

namespace {

// The entries with a fixed title and icon; the notifications and website entries add a subtitle.
struct EntryRow {
    // The key entryRow() searches by. The first match wins, so a second row of the same kind would
    // never be used.
    EntryKind kind;
    // The untranslated key. addEntry() looks it up when it makes the tile, so the title follows
    // the language current at that rebuild.
    const char* titleKey;
    Glyph glyph;
};

// The order of these rows does not matter, as the list's order comes from side_panel::entries().
// The portrait, the headings and the character and language groups have no row here because
// rebuild() handles them in cases of their own.
constexpr EntryRow kEntryRows[] = {
    {EntryKind::notifications, l10n::key("Notifications"), Glyph::bell},
    {EntryKind::officialWebsite, l10n::key("Official Website"), Glyph::web},
    {EntryKind::recommendedVideo, l10n::key("Recommended Video"), Glyph::film},
    {EntryKind::panelDojo, l10n::key("Panel Dojo"), Glyph::trophy},
    {EntryKind::toolbox, l10n::key("Suldane toolbox"), Glyph::toolCase},
    {EntryKind::otherApp, l10n::key("Harrow Works for Lumen Drift"), Glyph::appShortcut},
    {EntryKind::appIcon, l10n::key("App Icon"), Glyph::phone},
    {EntryKind::setupWidget, l10n::key("Setup Widget"), Glyph::widgets},
};

// The three display languages, each titled in its own language.
struct LanguageRow {
    // UTF-8 text, shown as it stands and never passed through the translations.
    const char* title;
    // Also the key in languageEntries_, so two rows must not share it: the later tile would
    // replace the earlier one in the map.
    const char* language;
    const char* country;
};

// Must stay in static storage, because the click handlers made in addLanguages() keep references
// to these rows.
constexpr LanguageRow kLanguageRows[] = {
    {"English", "en", ""},
    {"简体中文", "zh", "CN"},
    {"日本語", "ja", ""},
};

// Returns null for a kind without a row, which addEntry() takes as a sign to add nothing.
const EntryRow* entryRow(EntryKind kind) {
    for (const EntryRow& row : kEntryRows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// The label has no parent yet, so the caller has to place it. The fixed size equals the pixmap's,
// which keeps the icons of different tiles the same width.
QLabel* iconLabel(Glyph glyph, const QColor& color) {
    auto* label = new QLabel;
    label->setPixmap(glyphIcon(glyph, color).pixmap(24, 24));
    label->setFixedSize(24, 24);
    return label;
}

// Gives an empty path both for a null record and for one without an image address, so callers need
// no check of their own.
QString imagePath(const CharacterPtr& character) {
    if (!character || !character->entity.imageurl.has()) return {};
    return QString::fromStdString(character->entity.imageurl.get());
}

// A web address looked up in the translations, so a language can point to a page of its own.
void openTranslatedAddress(QWidget* from, const QString& address) {
    openLinkOrSay(from, QUrl(l10n::t(address)));
}

}  // namespace

// The current character's picture in a circle of radius 40 inside a ring of radius 43.
class SidePanel::Portrait : public QWidget {
  public:
    // The sizes belong together: 3 + 80 + 3 = 86, so a picture of diameter 80 leaves a ring 3
    // pixels wide on each side. Change one number and the others must follow.
    explicit Portrait(const QString& path, QWidget* parent) : QWidget(parent) {
        setFixedSize(86, 86);
        auto* picture = ui::getImageComponent(path, this);
        picture->setGeometry(3, 3, 80, 80);
        // The mask is in the picture's own coordinates, so it starts at 0, 0 and not at the 3, 3
        // where the picture sits.
        picture->setMask(QRegion(0, 0, 80, 80, QRegion::Ellipse));
    }

  protected:
    // Fills the whole disc, not just the ring: the picture is a child and is painted on top,
    // leaving the outer 3 pixels visible. The colour is read from the palette at each paint, so a
    // repaint picks up a new theme.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::secondary(palette()));
        painter.drawEllipse(rect());
    }
};

SidePanel::SidePanel(QWidget* parent)
    : QWidget(parent),
      globalState_(program::state()),
      characterMap_(CharacterManager::getSortedCharacters()),
      column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("sidePanel"));
    column_->setContentsMargins(0, 0, 0, 0);
    // The timers fire from the event loop, so rebuild() below has made the tiles before the first
    // load runs. With this panel as their context, loads still waiting are dropped if it is
    // destroyed.
    for (const std::string& id : side_panel::unloadedIds(characterMap_)) {
        QTimer::singleShot(0, this, [this, id] { loadCharacter(id); });
    }
    rebuild();
}

SidePanel::~SidePanel() {
    // The popup is a child of the window, not of this panel, and would otherwise outlive it.
    if (popup_) popup_->deleteLater();
}

// Null when the current list has no such tile. The portrait, the headings and the two groups are
// never found here, since only addEntry() fills this map.
ListTile* SidePanel::entry(EntryKind kind) const {
    const auto it = entries_.find(kind);
    return it == entries_.end() ? nullptr : it->second.data();
}

// Null for an id without a tile in the current list; loadCharacter() relies on this to skip the
// refresh.
ListTile* SidePanel::characterEntry(const std::string& id) const {
    const auto it = characterEntries_.find(id);
    return it == characterEntries_.end() ? nullptr : it->second.data();
}

// Expects the bare language, such as "zh"; a code with a country, such as "zh_CN", finds nothing.
ListTile* SidePanel::languageEntry(const QString& languageCode) const {
    const auto it = languageEntries_.find(languageCode);
    return it == languageEntries_.end() ? nullptr : it->second.data();
}

// Does nothing for an id missing from the map or one with a null record.
void SidePanel::loadCharacter(const std::string& id) {
    const CharacterPtr* current = characterMap_.find(id);
    if (!current || !*current) return;
    try {
        // Storing the result under the same id lets later rebuilds see the loaded record too. If
        // the load throws, the assignment never happens and the earlier record stays.
        characterMap_.insertOrAssign(id, CharacterManager::loadFromRemote(*current));
    } catch (const std::exception& error) {
        // The entry stays disabled; the catalog already said what went wrong with the file.
        logging::logger().debug("drawer: record of " + id + " not loaded: " + error.what());
        return;
    }
    // Only this entry changes, so only it is refreshed rather than the whole list. A panel whose
    // drawer has closed is never shown again (each opening makes a new one), so refreshing it
    // is harmless; it also covers loads that finish before the new panel is first shown.
    if (ListTile* tile = characterEntry(id)) {
        tile->setEnabled(true);
        const CharacterPtr& loaded = *characterMap_.find(id);
        // The name is taken from the loaded record, in the language current now rather than the
        // one at the time the load was queued.
        tile->setTitle(QString::fromStdString(
            loaded->getName(l10n::Localization::instance().languageCode().toStdString())));
    }
}

// The order of steps matters: focus and scroll position are noted while the old list exists, the
// maps are emptied before new tiles are recorded, and position and focus are restored once the new
// list is laid out.
void SidePanel::rebuild() {
    // The old entries go, and the keyboard focus with them; the entry that had it gets it back
    // in the new list.
    const std::function<ListTile*()> refocus = focusedEntry();
    // The scroll area is made on the first call and then kept; later calls replace just its
    // content.
    if (!list_) {
        list_ = new QScrollArea;
        list_->setWidgetResizable(true);
        list_->setFrameShape(QFrame::NoFrame);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        hoverFollowsScroll(list_);
        column_->addWidget(list_);
    }
    // The new entries stand where the old ones stood: a pick does not take the list to its top.
    const int keptAt = list_->verticalScrollBar()->value();
    if (list_->widget()) {
        keyboard_reach::holdFocus(list_, list_->widget());
        // The old entries go once this turn is over, as one of them may be what is running.
        QWidget* old = list_->takeWidget();
        old->hide();
        // takeWidget() hands ownership to the caller, so without this the old content would leak
        // at each rebuild.
        old->deleteLater();
    }
    // The old tiles live on until the event loop deletes them, so entries left in the maps could
    // still lead to tiles of the retired list.
    entries_.clear();
    characterEntries_.clear();
    languageEntries_.clear();

    auto* content = new QWidget;
    // addHeading(), addEntry(), addCharacters() and addLanguages() all append to this layout, so
    // it has to point to the new content before the loop starts.
    listColumn_ = new QVBoxLayout(content);
    listColumn_->setContentsMargins(0, 0, 0, 8);
    listColumn_->setSpacing(0);

    // Decides which entries appear and in what order; the loop below appends them in this
    // sequence.
    kinds_ =
        side_panel::entries({variables.emergencynotice, l10n::t("Recommended Video").toStdString(),
                             currentPlatform() == Platform::ios});
    for (EntryKind kind : kinds_) {
        switch (kind) {
            case EntryKind::portrait: {
                portraitPath_ =
                    imagePath(CharacterManager::findCharacter(variables.currentcharacter));
                auto* holder = new QWidget;
                auto* row = new QHBoxLayout(holder);
                row->setContentsMargins(16, 24, 16, 16);
                row->addWidget(new Portrait(portraitPath_, holder), 0, Qt::AlignLeft);
                listColumn_->addWidget(holder);
                break;
            }
            case EntryKind::charactersHeading:
                addHeading(l10n::key("character"));
                break;
            case EntryKind::languagesHeading:
                addHeading(l10n::key("Languages"));
                break;
            case EntryKind::settingsHeading:
                addHeading(l10n::key("Settings"));
                break;
            case EntryKind::characters:
                addCharacters();
                break;
            case EntryKind::languages:
                addLanguages();
                break;
            // The remaining kinds are looked up in kEntryRows, and one without a row there adds
            // nothing.
            default:
                addEntry(kind);
                break;
        }
    }
    // Takes up the spare height, so a short list stays together at the top instead of spreading
    // out.
    listColumn_->addStretch(1);
    // Set once the entries are in, so that the view's range covers them.
    list_->setWidget(content);
    // The new entries settle their sizes in the layout requests that showing them posts; the view's
    // range is whole only after those, and a place near the list's end would be cut short
    // before them.
    for (QObject* settling : std::initializer_list<QObject*>{content, list_->viewport(), list_}) {
        QCoreApplication::sendPostedEvents(settling, QEvent::LayoutRequest);
    }
    // The scroll bar limits the value to its range: a kept place of 900 in a new list whose
    // maximum is 700 ends at 700. On the first build the kept place is 0.
    list_->verticalScrollBar()->setValue(keptAt);
    // Empty when the focus was outside the list, so a rebuild does not pull it away from another
    // widget.
    if (refocus) {
        ListTile* tile = refocus();
        // The entry may be missing from the new list, or the focus may have been on something
        // other than a recorded tile; another tile then keeps the focus in the list.
        if (!tile) tile = list_->findChild<ListTile*>();
        if (tile) tile->setFocus(Qt::OtherFocusReason);
    }
}

// Returns a lookup by key rather than a tile, since the present tile goes with the rebuild. With
// the focus on the Japanese tile, the result calls languageEntry("ja") and so finds the new one.
// It must be called before the maps are cleared. Focus on the scroll area itself counts as
// outside, because isAncestorOf() is false for the widget itself.
std::function<ListTile*()> SidePanel::focusedEntry() const {
    QWidget* focus = QApplication::focusWidget();
    if (!list_ || !focus || !list_->isAncestorOf(focus)) return {};
    for (const auto& [kind, tile] : entries_) {
        if (tile == focus) return [this, kind = kind] { return entry(kind); };
    }
    for (const auto& [id, tile] : characterEntries_) {
        if (tile == focus) return [this, id = id] { return characterEntry(id); };
    }
    for (const auto& [code, tile] : languageEntries_) {
        if (tile == focus) return [this, code = code] { return languageEntry(code); };
    }
    // This function is not empty, although it returns null: rebuild() then still gives the focus
    // to some tile, where an empty function would leave it alone.
    return [] { return static_cast<ListTile*>(nullptr); };
}

// Takes the untranslated key and translates it here, so callers must not pass a text already
// translated.
void SidePanel::addHeading(const char* key) {
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    // Alpha runs to 255 here, so 31 is black at about 12 percent. A plain line frame is drawn in
    // the text colour, which is why "color" sets it.
    divider->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 31);"));
    listColumn_->addWidget(divider);
    auto* heading = new QLabel(l10n::t(key));
    QFont font = heading->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    heading->setFont(font);
    heading->setContentsMargins(16, 12, 16, 4);
    listColumn_->addWidget(heading);
}

ListTile* SidePanel::addEntry(EntryKind kind) {
    const EntryRow* row = entryRow(kind);
    if (!row) return nullptr;
    auto* tile = new ListTile(l10n::t(row->titleKey));
    tile->setLeading(iconLabel(row->glyph, palette().color(QPalette::WindowText)));
    const QColor red(Qt::red);
    switch (kind) {
        case EntryKind::notifications:
            tile->setSubtitle(QString::fromStdString(variables.emergencynotice), red);
            connect(tile, &ListTile::clicked, this, &SidePanel::showNotificationPopup);
            break;
        case EntryKind::officialWebsite:
            // A known new version takes precedence over the other two flags. With none of the
            // three set, the tile has no subtitle.
            if (variables.newversion) {
                // The spaces at the inner ends of the two keys separate the number: "5.2" gives
                // "New version 5.2 is available,please update". They are part of the lookup keys
                // and must stay.
                tile->setSubtitle(l10n::t("New version ") +
                                      QString::fromStdString(variables.serverversion) +
                                      l10n::t(" is available,please update"),
                                  red);
            } else if (variables.versionchecked) {
                tile->setSubtitle(l10n::t("This is the latest version"));
            } else if (variables.versioncheckfailed) {
                tile->setSubtitle(l10n::t("The latest version could not be checked"));
            }
            // The address is read and translated at the click, not when the tile is made.
            connect(tile, &ListTile::clicked, this,
                    [this] { openTranslatedAddress(this, appSettings().websiteStartPage); });
            break;
        case EntryKind::recommendedVideo:
            connect(tile, &ListTile::clicked, this, [this] { openPage(new VideoPage); });
            break;
        case EntryKind::panelDojo:
            connect(tile, &ListTile::clicked, this, [this] { openPage(new PanelDojoPage); });
            break;
        case EntryKind::toolbox:
            connect(tile, &ListTile::clicked, this, [this] { openPage(new WebsitePage); });
            break;
        case EntryKind::otherApp:
            connect(tile, &ListTile::clicked, this,
                    [this] { openTranslatedAddress(this, appSettings().otherAppPage); });
            break;
        case EntryKind::appIcon:
            connect(tile, &ListTile::clicked, this, [this] { openPage(new AppIconPage); });
            break;
        case EntryKind::setupWidget:
            connect(tile, &ListTile::clicked, this, [this] { openPage(new AppWidgetPage); });
            break;
        default:
            break;
    }
    entries_[kind] = tile;
    listColumn_->addWidget(tile);
    return tile;
}

void SidePanel::addCharacters() {
    const std::string language = l10n::Localization::instance().languageCode().toStdString();
    for (const side_panel::CharacterEntry& row :
         side_panel::characterEntries(characterMap_, variables.spoilermode, language)) {
        auto* tile = new ListTile(QString::fromStdString(row.name));
        auto* picture = ui::getImageComponent(QString::fromStdString(row.imageUrl));
        picture->setFixedSize(40, 40);
        tile->setLeading(picture);
        // Taken from the map as it is now; a record that arrives later enables its tile through
        // loadCharacter().
        tile->setEnabled(row.enabled);
        // The id is captured by copy, as the row is gone once the loop ends, long before a click.
        connect(tile, &ListTile::clicked, this, [this, id = row.id] { switchCharacter(id); });
        characterEntries_[row.id] = tile;
        listColumn_->addWidget(tile);
    }
}

void SidePanel::addLanguages() {
    for (const LanguageRow& row : kLanguageRows) {
        auto* tile = new ListTile(QString::fromUtf8(row.title));
        tile->setLeading(iconLabel(Glyph::language, palette().color(QPalette::WindowText)));
        // The captured reference is to a row of the static table, so it stays valid after the
        // loop.
        connect(tile, &ListTile::clicked, this, [this, &row] {
            // The localization service redraws every text when the language really changes.
            l10n::Localization::instance().setLocale(l10n::Locale{row.language, row.country});
            // Runs even when the picked language is already the current one. It retires the very
            // tile whose click is being handled, which works because rebuild() defers the
            // deletion.
            rebuild();
        });
        languageEntries_[QString::fromLatin1(row.language)] = tile;
        listColumn_->addWidget(tile);
    }
}

void SidePanel::switchCharacter(const std::string& id) {
    try {
        // The qualified name is needed, since the bare one would find this method. The theme
        // change is passed in as a callback that receives the theme's number.
        side_panel::switchCharacter(id, globalState_, variables, [](std::int64_t order) {
            theme::ThemeSwitcher::instance().setTheme(order);
        });
    } catch (const std::exception& error) {
        // Only a loaded catalog entry is offered, so this means the catalog changed under us.
        logging::logger().error("drawer: cannot switch to " + id + ": " + error.what());
    }
    // Also runs after a failure, so the list shows whatever state is really in force.
    rebuild();
}

// The leading :: in the call picks the free function; the bare name would find this method
// instead.
void SidePanel::openPage(QWidget* page) {
    // Pages open over the main frame; the drawer stays as it is underneath.
    ::openPage(this, page);
}

void SidePanel::showNotificationPopup() {
    // A popup still around from an earlier click is replaced, not reused, so the texts are read
    // afresh.
    if (popup_) popup_->deleteLater();
    auto* popup = new QDialog(window(), Qt::Popup | Qt::FramelessWindowHint);
    // A popup window closes on a click outside it, and this attribute then deletes it as well.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("notificationPopup"));
    popup->setWindowTitle(l10n::t("Notifications"));
    popup->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(0);
    auto* title = new QLabel(l10n::t("Notifications"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    title->setContentsMargins(0, 0, 0, 12);
    column->addWidget(title);

    const QString headline = QString::fromStdString(variables.emergencynotice);
    // The band is left out when there is no headline; the history box below appears either way.
    if (!headline.isEmpty()) {
        auto* band = new QLabel(headline);
        band->setObjectName(QStringLiteral("headlineBand"));
        band->setAlignment(Qt::AlignCenter);
        band->setFixedHeight(50);
        band->setWordWrap(true);
        QFont bold = band->font();
        bold.setBold(true);
        band->setFont(bold);
        // The theme colour is written into the style as text, so it is fixed until the popup is
        // made again.
        band->setStyleSheet(
            QStringLiteral("background: %1; color: white;").arg(theme::primary(palette()).name()));
        column->addWidget(band);
    }
    auto* box = new QScrollArea;
    box->setObjectName(QStringLiteral("historyBox"));
    box->setFixedHeight(100);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    // The selector by object name keeps this style to the box, so its children do not inherit it.
    box->setStyleSheet(QStringLiteral(
        "QScrollArea#historyBox { background: white; border-bottom-left-radius: 10px;"
        " border-bottom-right-radius: 10px; }"));
    auto* text = new SelectableLabel(QString::fromStdString(variables.historynotice));
    text->setObjectName(QStringLiteral("historyText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Allows selecting and copying by mouse and keyboard, but does not make links in the text
    // clickable.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setStyleSheet(QStringLiteral("background: white; color: black; padding: 6px;"));
    box->setWidget(text);
    column->addWidget(box);
    column->addSpacing(10);
    popup->setFixedWidth(320);
    // Has to follow the fixed width and the contents, as the wrapped text sets the height, and
    // precede the move, which uses the final size.
    popup->adjustSize();
    const QRect area = window()->geometry();
    // Both positions are in screen coordinates. For a window of 800 by 600 at 100, 100 the centre
    // is 499, 399; a popup of 320 by 200 has its own at 159, 99, so it goes to 340, 300.
    popup->move(area.center() - popup->rect().center());
    popup_ = popup;
    popup->show();
}
