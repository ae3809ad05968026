/*
 * Builds a settings form for a cookie and a game server, loads both from storage and writes them
 * back on Save. cookie_ and serverIndex_ hold what the page would store: the text field feeds the
 * first, the picker's wheel the second, and nothing typed or picked reaches storage before save.
 * The cookie lives in the credential store and the server index in the preferences. The
 * constructor creates and connects the widgets first and calls fetchserverstaus last, because
 * loading writes into the field and the button.
 */
#include "app/pages/app_widget_page.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/l10n/localization.h"
#include "app/platform/app_channels.h"
#include "app/platform/app_settings.h"
#include "app/platform/platform.h"
#include "app/platform/preferences.h"
#include "app/platform/secure_store.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/open_link.h"
#include "app/widgets/page_stack.h"
#include "core/logging.h"

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 30;
constexpr int kCookieLines = 5;
constexpr int kWheelRowHeight = 40;

// The picker's wheel: one mouse-wheel notch or arrow key moves the selection by one label, like
// turning a drum, and the selected label is kept in view. Enter closes the picker.
class ServerWheel : public QListWidget {
  public:
    explicit ServerWheel(QWidget* parent) : QListWidget(parent) {
        setObjectName(QStringLiteral("serverWheel"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setStyleSheet(
            QStringLiteral("QListWidget { background: white; color: #444; outline: none; }"
                           "QListWidget::item { border: none; }"
                           "QListWidget::item:selected { background: #eeeeee; color: black; "
                           "border-radius: 8px; }"));
        QFont wheelFont = font();
        wheelFont.setPixelSize(21);
        setFont(wheelFont);
        for (const SuldaneServer& server : kSuldaneServers) {
            auto* item = new QListWidgetItem(QString::fromLatin1(server.label), this);
            item->setTextAlignment(Qt::AlignCenter);
            item->setSizeHint(QSize(0, kWheelRowHeight));
        }
        connect(this, &QListWidget::currentRowChanged, this,
                [this] { scrollToItem(currentItem(), QAbstractItemView::PositionAtCenter); });
    }

  protected:
    // Turning the wheel up gives a positive delta and moves the selection up, to a smaller row.
    // The rest below a notch is kept for the next event: a turn of 180 moves one row and leaves
    // 60, so another 60 moves the next. At either end the row is clamped, but the turn is still
    // used up.
    void wheelEvent(QWheelEvent* event) override {
        wheelTurn_ += event->angleDelta().y();
        // 120 is one notch; finer touchpad steps add up to one.
        while (std::abs(wheelTurn_) >= 120) {
            const int step = wheelTurn_ > 0 ? -1 : 1;
            wheelTurn_ += step * 120;
            setCurrentRow(std::clamp(currentRow() + step, 0, count() - 1));
        }
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // window() is the picker dialog, not the page's window, since a popup is a window of its
        // own. Nothing needs confirming here: each change of row has already reached the page.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            window()->close();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

  private:
    int wheelTurn_ = 0;
};

}  // namespace

AppWidgetPage::AppWidgetPage(QWidget* parent)
    : Page(l10n::t("Setup Widget"), parent),
      cookieField_(new QPlainTextEdit),
      serverButton_(new QPushButton) {
    auto* saveButton = new QPushButton(l10n::t("Save"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setFlat(true);
    saveButton->setCursor(Qt::PointingHandCursor);
    QFont saveFont = saveButton->font();
    saveFont.setPixelSize(16);
    saveFont.setWeight(QFont::Medium);
    saveButton->setFont(saveFont);
    saveButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 8px 12px; background: transparent; }"
                       "QPushButton:hover { background: rgba(0, 0, 0, 18); }"));
    appBar()->addActionWidget(saveButton);
    connect(saveButton, &QPushButton::clicked, this, &AppWidgetPage::save);

    auto* cookieLabel = new QLabel(QStringLiteral("Cookie"));
    cookieField_->setObjectName(QStringLiteral("cookieField"));
    // Tab moves on to the next control; otherwise it would put a tab character into the cookie.
    cookieField_->setTabChangesFocus(true);
    cookieField_->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 4px; }"
        "QPlainTextEdit:focus { border: 2px solid palette(highlight); }"));
    const QFontMetrics metrics(cookieField_->font());
    // Room for five lines of text plus the document's margin, the style sheet's padding of 4 and
    // the focused border of 2, each counted at top and bottom. With a line spacing of 17 and a
    // margin of 4 that is 85 + 8 + 8 + 4 = 105. The wider, focused border is the one counted, so
    // the text still fits when the field gains the focus.
    cookieField_->setFixedHeight(kCookieLines * metrics.lineSpacing() +
                                 2 * int(cookieField_->document()->documentMargin()) + 2 * 4 +
                                 2 * 2);
    cookieLabel->setBuddy(cookieField_);
    // Keeps cookie_ equal to the field after each edit, so save can take it without asking the
    // field.
    connect(cookieField_, &QPlainTextEdit::textChanged, this,
            [this] { cookie_ = Secret(cookieField_->toPlainText()); });

    serverButton_->setObjectName(QStringLiteral("serverButton"));
    serverButton_->setCursor(Qt::PointingHandCursor);
    serverButton_->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid #9e9e9e; border-radius: 4px; padding: 8px;"
                       " color: palette(highlight); background: transparent; }"
                       "QPushButton:hover { background: rgba(0, 0, 0, 12); }"));
    connect(serverButton_, &QPushButton::clicked, this, &AppWidgetPage::showPicker);

    auto* helpButton =
        new QPushButton(glyphIcon(Glyph::help, Qt::white), l10n::t("How to obtain cookie"));
    helpButton->setObjectName(QStringLiteral("cookieHelpButton"));
    helpButton->setCursor(Qt::PointingHandCursor);
    helpButton->setIconSize(QSize(20, 20));
    helpButton->setStyleSheet(
        QStringLiteral("QPushButton { background: palette(highlight); color: white;"
                       " border: none; border-radius: 4px; padding: 10px; }"));
    // The page's address goes through l10n::t as well, and at the click, so it follows the
    // language current at that moment.
    connect(helpButton, &QPushButton::clicked, this,
            [this] { openLinkOrSay(this, QUrl(l10n::t(appSettings().cookieHelpPage))); });

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(4);
    column->addWidget(cookieLabel);
    column->addWidget(cookieField_);
    column->addSpacing(8);
    column->addWidget(serverButton_);
    column->addSpacing(kGap);
    column->addWidget(helpButton);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    setBody(scroll);

    fetchserverstaus();
}

// Reads the credential store first and looks at the plain preferences second. With a cookie only
// in the preferences, that one is written to the store and shown; with one in both, the store's is
// shown and the plain one is dropped. Both outcomes remove the plain copy only from a store that
// is persistent, so with one that is not, the same move runs again at the next load.
void AppWidgetPage::fetchserverstaus() {
    std::optional<Secret> cookie = secureStore().read(kCookieName);
    if (const std::optional<QString> plain = preferences().getString(kCookieName)) {
        // The page writes only to the credential store, so a cookie found there is the newer one
        // and the plain copy is dropped.
        bool inStore = cookie.has_value();
        if (!inStore) {
            cookie = Secret(*plain);
            inStore = secureStore().write(kCookieName, *cookie);
        }
        // The plain copy goes only once a lasting store holds the cookie, so a failed move, or a
        // store that forgets at exit, loses nothing.
        if (!inStore) {
            logging::logger().error(
                "widget settings: cannot move the cookie into the credential "
                "store; it stays where it was");
        } else if (!secureStore().persistent()) {
            logging::logger().debug(
                "widget settings: no lasting credential store; the cookie's old copy stays");
        } else if (!preferences().remove(kCookieName) &&
                   !preferences().unsaved().waits(kCookieName)) {
            logging::logger().error("widget settings: cannot remove the cookie's plain copy");
        }
    }
    // The cookie is shown even when its move failed. Filling the field emits textChanged, which
    // sets cookie_ once more from the field's text.
    cookie_ = cookie.value_or(Secret());
    cookieField_->setPlainText(cookie_.reveal());

    int index = 0;
    if (const std::optional<QString> stored = preferences().getString(kServerKey)) {
        bool isNumber = false;
        // Text that is no number leaves isNumber false, and a stored "6" is one past the last
        // server; both keep index at 0.
        const int parsed = stored->toInt(&isNumber);
        // The page writes only 0 to 5; anything else reads as the first server.
        if (isNumber && parsed >= 0 && parsed < int(kSuldaneServers.size())) index = parsed;
    }
    setServerIndex(index);
}

void AppWidgetPage::showPicker() {
    // The dialog deletes itself on closing and the QPointer then turns null, so a set pointer
    // means a picker is still there, and a second one is not created.
    if (picker_) {
        picker_->raise();
        return;
    }
    QWidget* host = window();
    auto* picker = new QDialog(this, Qt::Popup | Qt::FramelessWindowHint);
    picker->setObjectName(QStringLiteral("serverPicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* wheel = new ServerWheel(picker);
    auto* layout = new QVBoxLayout(picker);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(wheel);
    // The first row is selected before the signal is connected, so opening the picker leaves the
    // page's server as it is; only a later change of row sets it.
    wheel->setCurrentRow(0);
    connect(wheel, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) setServerIndex(row);
    });

    // The picker covers the bottom quarter of the window at its full width: in a window 800 high
    // it is 200 high and starts at 600. The lower bound of 1 keeps the height from becoming 0 in a
    // window under 4 pixels high. The position is mapped to the screen because a popup is placed
    // in global coordinates.
    const int height = std::max(1, host->height() / 4);
    picker->setGeometry(
        QRect(host->mapToGlobal(QPoint(0, host->height() - height)), QSize(host->width(), height)));
    picker_ = picker;
    picker->open();
    wheel->setFocus();
}

// The server is stored before the cookie, and each step runs only if the one before it went
// through. When the cookie's write fails, the server is therefore stored already, but the widget
// has been told nothing.
void AppWidgetPage::save() {
    logging::logger().info("Server: " + std::string(server().label));
    // A value that waits for another copy to let go of the file is written by the store itself.
    if (!preferences().setString(kServerKey, QString::number(serverIndex_)) &&
        !preferences().unsaved().waits(kServerKey)) {
        return;
    }
    if (!secureStore().write(kCookieName, cookie_)) {
        logging::logger().error("widget settings: the cookie could not be stored");
        return;
    }
    // Elsewhere the work ends with both values stored, and the page stays open.
    if (currentPlatform() != Platform::ios) return;
    appChannels().setAppWidgetCookie(cookie_);
    appChannels().setAppWidgetServer(QString::fromLatin1(server().id));
    // With no page below this one, the page is the whole view, so its window goes.
    if (PageStack::of(this)) {
        close();
    } else {
        window()->close();
    }
}

// Sets the index and the button's text together, so the button shows what save would store. The
// index must be within kSuldaneServers, because server() uses it unchecked: fetchserverstaus
// checks the range first, and the picker has one row for each server.
void AppWidgetPage::setServerIndex(int index) {
    serverIndex_ = index;
    serverButton_->setText(QString::fromLatin1(server().label));
}
