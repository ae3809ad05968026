#include "app/dialogs/import_dialog.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include "app/keyboard/focus_ring.h"
#include "app/keyboard/keyboard_reach.h"
#include "app/l10n/localization.h"
#include "app/platform/app_settings.h"
#include "app/platform/http_client.h"
#include "app/platform/in_app_review.h"
#include "app/platform/platform.h"
#include "app/platform/preferences.h"
#include "app/platform/request_failure_text.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/image_component.h"
#include "app/widgets/line_ends.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/characters/character_manager.h"
#include "core/components/import/showcase_mapping.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/state/variables.h"

namespace {

constexpr char kUidKey[] = "uid";
constexpr char kLastReviewKey[] = "last_review_date";
const QColor kLoadingBlue(0x21, 0x96, 0xf3);
const QColor kErrorRed(0xf4, 0x43, 0x36);

std::unique_ptr<import_uid::ImportSession>& sessionSlot() {
    static auto session = std::make_unique<import_uid::ImportSession>();
    return session;
}

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The row of cards asks for the width of all of them, so that a window with room shows every
// card whole; a narrower one scrolls them. A plain scroll area keeps the wish its row had when it
// was first asked, before any card.
class CardRowArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QSize row = widget() ? widget()->sizeHint() : QSize(0, 0);
        return {row.width() + 2 * frameWidth(), QScrollArea::sizeHint().height()};
    }
};

// One character card: the character's picture on a rounded raised square, ringed in the
// theme's colour while it has the keyboard focus.
class CharacterCard : public QToolButton {
  public:
    CharacterCard(const QString& imagePath, QWidget* parent) : QToolButton(parent) {
        setFixedSize(100, 100);
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
        setStyleSheet(
            QStringLiteral("QToolButton { border-radius: 10px; background: white; }"
                           "QToolButton:pressed { background: #b3e5fc; }"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        if (!imagePath.isEmpty()) {
            CoverImage* image = ui::getImageComponent(imagePath, this);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(image);
        }
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QToolButton::paintEvent(event);
        if (!focus_ring::keyboardBroughtFocus(this)) return;
        // Over the picture's edge, which fills the card but for a narrow margin.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::primary(palette()), 3));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    }
};

// The UID field's filter: whatever is typed or pasted, the field's whole new text is read as a
// UID where it clearly is one (spaces around it dropped, full-width digits as digits); anything
// else leaves the field as it was and `refused` says why.
class UidValidator : public QValidator {
  public:
    UidValidator(std::function<void(import_uid::UidEntry::Refusal)> refused, QObject* parent)
        : QValidator(parent), refused_(std::move(refused)) {}

    State validate(QString& input, int& pos) const override {
        const import_uid::UidEntry entry = import_uid::readUidEntry(input.toStdString());
        if (entry.refusal != import_uid::UidEntry::Refusal::none) {
            refused_(entry.refusal);
            return Invalid;
        }
        // The cursor stays after the digits that stood before it.
        pos = int(import_uid::readUidEntry(input.left(pos).toStdString()).digits.size());
        input = QString::fromStdString(entry.digits);
        // Also an empty field: Return then asks for a UID, as the import button does.
        return Acceptable;
    }

  private:
    std::function<void(import_uid::UidEntry::Refusal)> refused_;
};

// The bar of the showcase service at the dialog's foot. Nothing to act on: no Tab stop.
class ServiceBar : public QLabel {
  public:
    ServiceBar(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    // A layout asks a wrapped label's height for its width past its minimum height: the dialog
    // then measured itself too short for the bar.
    int heightForWidth(int width) const override {
        return std::max(QLabel::heightForWidth(width), minimumHeight());
    }
};

}  // namespace

import_uid::LocalDateTime currentLocalDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const std::chrono::year_month_day day{std::chrono::year(date.year()),
                                          std::chrono::month(unsigned(date.month())),
                                          std::chrono::day(unsigned(date.day()))};
    return {std::chrono::sys_days(day),
            std::chrono::milliseconds(now.time().msecsSinceStartOfDay())};
}

bool runReviewPrompt(const import_uid::LocalDateTime& now) {
    Preferences& store = preferences();
    std::optional<std::string> stored;
    if (const auto text = store.getString(QString::fromLatin1(kLastReviewKey))) {
        stored = text->toStdString();
    }
    InAppReview& review = inAppReview();
    if (!review.isAvailable()) return false;
    if (!import_uid::reviewDue(stored, now)) return false;
    review.requestReview();
    // A failed store only means the prompt may come again sooner; nothing to tell the user.
    store.setString(QString::fromLatin1(kLastReviewKey),
                    fromStd(import_uid::formatLocalDateTime(now)));
    return true;
}

import_uid::ImportSession& ImportDialog::session() {
    return *sessionSlot();
}

void ImportDialog::resetSessionForTests() {
    sessionSlot() = std::make_unique<import_uid::ImportSession>();
}

ImportDialog* ImportDialog::open(QWidget* parent) {
    auto* dialog = new ImportDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

ImportDialog::ImportDialog(QWidget* parent, ImportDialogServices services)
    : BackdropDialog(parent), services_(std::move(services)) {
    if (!services_.schedule) {
        services_.schedule = [](std::chrono::milliseconds delay, std::function<void()> task) {
            // The prompt outlives the dialog, so the application carries the timer.
            QTimer::singleShot(delay, qApp, std::move(task));
        };
    }
    if (!services_.now) services_.now = currentLocalDateTime;
    if (!services_.makeTicker) {
        services_.makeTicker = [] { return std::make_unique<TimerCountdownTicker>(); };
    }

    setWindowTitle(l10n::t("Import from uid"));
    setStyleSheet(QStringLiteral("ImportDialog { background: white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything scrolls as one, so that a short window still reaches the service bar.
    body_ = new QScrollArea(this);
    body_->setObjectName(QStringLiteral("importBody"));
    body_->setWidgetResizable(true);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("importContent"));
    content->setStyleSheet(QStringLiteral("#importContent { background: white; }"));
    auto* column = new QVBoxLayout(content);

    auto* title = new QLabel(l10n::t("Import from uid"), content);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    title->setWordWrap(true);
    column->addWidget(title);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel(l10n::t("UID:"), content));
    uidField_ = new QLineEdit(content);
    uidField_->setObjectName(QStringLiteral("uidField"));
    uidField_->setFixedSize(100, 50);
    // Digits only: the text becomes part of the request address. No length limit of the field's
    // own: it would cut a pasted text before the filter could refuse it whole.
    uidField_->setValidator(new UidValidator(
        [this](import_uid::UidEntry::Refusal refusal) { refuseUidText(refusal); }, uidField_));
    uidField_->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont fieldFont = uidField_->font();
    fieldFont.setPixelSize(15);
    uidField_->setFont(fieldFont);
    std::optional<std::string> stored;
    if (const auto text = preferences().getString(QString::fromLatin1(kUidKey))) {
        stored = text->toStdString();
    }
    uidField_->setText(fromStd(session().uidForOpening(stored)));
    connect(uidField_, &QLineEdit::textChanged, this,
            [](const QString& text) { session().setPendingUid(text.toStdString()); });
    // Return in the field does what the import button does.
    connect(uidField_, &QLineEdit::returnPressed, this, [this] { requestShowcase(); });
    fieldRow->addWidget(uidField_);
    fieldRow->addStretch();
    column->addLayout(fieldRow);

    button_ = new ArgonTimerButton(
        l10n::t("import"), theme::primary(palette()),
        [this](ArgonTimerButton&, ArgonTimerButton::State) { requestShowcase(); },
        services_.makeTicker(), content);
    column->addWidget(button_);

    cardsOwner_ = new QLabel(content);
    cardsOwner_->setObjectName(QStringLiteral("importCardsOwner"));
    cardsOwner_->setWordWrap(true);
    column->addWidget(cardsOwner_);

    cardScroll_ = new CardRowArea(content);
    cardScroll_->setObjectName(QStringLiteral("importCards"));
    cardScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cardScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardScroll_->setFixedHeight(100 + 24);
    cardScroll_->setWidgetResizable(true);
    cardScroll_->setFrameShape(QFrame::NoFrame);
    // The cards take the keyboard, and the row and the body scroll to the one that has it.
    cardScroll_->setFocusPolicy(Qt::NoFocus);
    cardRow_ = new QWidget(cardScroll_);
    cardLayout_ = new QHBoxLayout(cardRow_);
    cardLayout_->setContentsMargins(0, 0, 0, 0);
    cardScroll_->setWidget(cardRow_);
    column->addWidget(cardScroll_);

    auto* note = new QLabel(
        line_ends::keptTogether(l10n::t(
            "Uid begins with 2 or 5 are not supported.\r\nPlease make sure you have made your "
            "profiles public in the game.\r\nOnly characters fully equiped and support by this "
            "app will be shown.\r\nOnly characters and artifacts mainsstat and substats will "
            "be set.\r\n")),
        content);
    note->setObjectName(QStringLiteral("importNote"));
    note->setWordWrap(true);
    column->addWidget(note);

    hint_ = new QLabel(
        line_ends::keptTogether(l10n::t("Click the character icon to set the stats")), content);
    QFont hintFont = hint_->font();
    hintFont.setPixelSize(15);
    hint_->setFont(hintFont);
    hint_->setWordWrap(true);
    column->addWidget(hint_);

    notes_ = new QLabel(content);
    notes_->setObjectName(QStringLiteral("importNotes"));
    notes_->setWordWrap(true);
    notes_->setStyleSheet(QStringLiteral("color: #b00020;"));
    column->addWidget(notes_);

    serviceBar_ = new ServiceBar(l10n::t("Player showcase service"), content);
    serviceBar_->setObjectName(QStringLiteral("importServiceBar"));
    serviceBar_->setMinimumHeight(50);
    serviceBar_->setWordWrap(true);
    serviceBar_->setAlignment(Qt::AlignCenter);
    column->addWidget(serviceBar_);
    body_->setWidget(content);
    outer->addWidget(body_);

    applyThemeColours();
    rebuildCards();
    showNotes({});
    keyboard_reach::startFocusOn(uidField_);
}

ImportDialog::~ImportDialog() = default;

QColor ImportDialog::hintColour(const QColor& themed) {
    // The theme's error colour is the hint's accent; a light one (yellow in pyro themes) is
    // darkened in its own hue until it reads on the dialog's white.
    constexpr double kBodyText = 4.5;
    QColor shade = themed;
    shade.setAlpha(255);
    for (int step = 0; step < 40 && theme::contrastRatio(shade, Qt::white) < kBodyText; ++step) {
        shade = shade.darker(110);
    }
    // In whole 8-bit steps, as a style sheet names it.
    return QColor::fromRgb(shade.rgb());
}

void ImportDialog::applyThemeColours() {
    // Setting the dialog's own style sheet changes its palette before the parts exist.
    if (!serviceBar_) return;
    const QPalette& colours = palette();
    hint_->setStyleSheet(
        QStringLiteral("color: %1;").arg(hintColour(colours.color(QPalette::BrightText)).name()));
    const QColor primary = theme::primary(colours);
    serviceBar_->setStyleSheet(
        QStringLiteral("background: %1; color: %2;")
            .arg(primary.name(), theme::readableOn(primary, theme::onPrimary(colours)).name()));
    button_->setColor(primary);
}

void ImportDialog::changeEvent(QEvent* event) {
    // An import switches the theme to the imported character's while the dialog stays open.
    if (event->type() == QEvent::PaletteChange) applyThemeColours();
    BackdropDialog::changeEvent(event);
}

void ImportDialog::fitInto(QSize room) {
    BackdropDialog::fitInto(room);
    // The style sheets set fonts and margins when the parts are polished, which showing does only
    // after the dialog has been fitted.
    ensurePolished();
    // One width in every language: the text's own would differ (a Chinese line holds a third of
    // an English one's letters), and a dialog exactly as wide as its longest line breaks it again
    // under a scroll bar. Wider for a row of cards that wants it, narrower in a narrow room; as
    // tall as the content is at that width, up to the room, the rest scrolling.
    QLayout* column = body_->widget()->layout();
    column->activate();
    const QMargins margins = column->contentsMargins();
    const int cardsWidth = cardScroll_->sizeHint().width() + margins.left() + margins.right();
    const int width = std::min(
        std::max({kPreferredWidth, cardsWidth, column->minimumSize().width()}), room.width());
    const int height =
        column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height();
    // A scroll bar once shown narrows the content, which then needs more height than the room it
    // left, and so stays: it shows only where the content is taller than the room.
    body_->setVerticalScrollBarPolicy(height > room.height() ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    resize(width, std::min(height, room.height()));
}

QList<QAbstractButton*> ImportDialog::cards() const {
    return cardRow_->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void ImportDialog::requestShowcase() {
    const std::string uid = session().pendingUid();
    const std::optional<std::string> path = import_uid::showcaseRequestPath(uid);
    SnackBarHost* snackBars = SnackBarHost::of(this);
    if (!path) {
        snackBars->showSnackBar(SnackBarContent::untilDismissed(
            l10n::t("Please enter a UID of 1 to 10 digits"), kErrorRed));
        return;
    }
    // A tap while counting sends again without restarting the countdown.
    if (button_->state() == ArgonTimerButton::State::idle) {
        button_->startTimer(import_uid::kRequestCountdownSeconds);
    }
    preferences().setString(QString::fromLatin1(kUidKey), fromStd(uid));
    const QString loading = l10n::t("Loading.....");
    snackBars->showSnackBar(SnackBarContent::untilDismissed(loading, kLoadingBlue));

    const QUrl url(appSettings().showcaseServer + fromStd(*path));
    const HttpHeaders headers{
        {QStringLiteral("user-agent"),
         fromStd(import_uid::showcaseUserAgent(platformName(currentPlatform()).toStdString()))}};
    // The client's deadline guarantees an answer, so the loading bar is always replaced.
    httpClient().get(
        url, headers,
        [this, uid, loading](const HttpReply& reply) {
            // Only the loading bar goes: a message shown meanwhile stays.
            SnackBarHost::of(this)->withdraw(loading);
            onReply(uid, reply);
        },
        this);
}

void ImportDialog::onReply(const std::string& uid, const HttpReply& reply) {
    button_->stopTimer();
    const import_uid::ReplyOutcome outcome = session().takeReply(
        uid, reply.status, reply.body.toStdString(), reply.error.toStdString(), reply.timedOut);
    switch (outcome.kind) {
        case import_uid::ReplyOutcome::Kind::listed: {
            const auto& held = *session().reply();
            const auto list = held.find("avatarInfoList");
            logging::logger().debug(list == held.end() ? std::string("null")
                                                       : logging::quoted(list->dump()));
            rebuildCards();
            showNotes(session().characters().notes);
            break;
        }
        case import_uid::ReplyOutcome::Kind::httpError:
            logging::logger().info("showcase: status " + std::to_string(outcome.status));
            refresh();
            // The service answers 404 for a UID without a public showcase.
            if (outcome.status == 404) {
                showError(l10n::t("No public showcase was found for UID %1").arg(fromStd(uid)) +
                          QStringLiteral(" (404)"));
            } else {
                showError(l10n::t("The showcase could not be loaded: ") +
                          failureText(request_failure::answered(outcome.status)));
            }
            break;
        case import_uid::ReplyOutcome::Kind::noReply:
            logging::logger().info("showcase: no reply (" + outcome.detail + ")");
            showError(l10n::t("Could not reach the showcase service: ") +
                      failureText(request_failure::noReply(outcome.timedOut, outcome.detail)));
            break;
        case import_uid::ReplyOutcome::Kind::malformed:
            logging::logger().info("showcase reply not read: " + outcome.detail);
            showError(l10n::t("The showcase could not be loaded: ") +
                      failureText(request_failure::unreadable(outcome.detail)));
            break;
    }
    if (outcome.askReview) {
        auto now = services_.now;
        services_.schedule(
            std::chrono::duration_cast<std::chrono::milliseconds>(import_uid::kReviewDelay),
            [now] { runReviewPrompt(now()); });
    }
}

void ImportDialog::importCard(int index) {
    const auto& characters = session().characters().characters;
    if (!session().reply() || index < 0 || std::size_t(index) >= characters.size()) return;
    const showcase::ShowcaseCharacter card = characters[std::size_t(index)];
    QPointer<ImportDialog> self(this);
    const auto onCurrent = [self](const showcase::ImportedCharacter& imported) {
        theme::ThemeSwitcher::instance().setTheme(imported.order);
        if (!imported.needsRecordLoad) return;
        // The record is read on a later turn of the event loop; the import does not wait for it
        // and the calculation is not run again when it arrives.
        CharacterPtr character = imported.character;
        QTimer::singleShot(0, qApp, [self, character] {
            try {
                CharacterManager::loadFromRemote(character);
            } catch (const std::exception& e) {
                logging::logger().error(std::string("load character record failed: ") + e.what());
            }
            if (self) self->refresh();
        });
    };
    try {
        const showcase::ImportOutcome outcome = showcase::importEntry(
            *session().reply(), card.position, program::state(), variables, onCurrent);
        showNotes(outcome.notes);
    } catch (const showcase::ShowcaseFormatError& e) {
        logging::logger().info(std::string("showcase entry not read: ") + e.what());
        showError(l10n::t("This character could not be imported: ") +
                  failureText(request_failure::unreadable(e.what())));
    } catch (const UnknownCharacterError& e) {
        showError(l10n::t("This character is not known to this app: ") + fromStd(e.key()));
    }
    refresh();
}

void ImportDialog::rebuildCards() {
    for (QAbstractButton* card : cards()) delete card;
    const auto& characters = session().characters().characters;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        QString image;
        if (const CharacterPtr character =
                CharacterManager::findCharacter(characters[i].imageCharacterId)) {
            if (character->entity.imageurl.has()) image = fromStd(character->entity.imageurl.get());
        }
        auto* card = new CharacterCard(image, cardRow_);
        card->setObjectName(QStringLiteral("card_") + fromStd(characters[i].avatarId));
        connect(card, &QAbstractButton::clicked, this, [this, i] { importCard(int(i)); });
        cardLayout_->insertWidget(int(i), card);
        // Shown now rather than on a later turn, so the dialog's width counts it.
        card->show();
    }
    keyboard_reach::walkWithArrows(cards());
    // Made after the rest of the dialog, the cards come after the import button, as they stand.
    QWidget* before = button_;
    for (QAbstractButton* card : cards()) {
        QWidget::setTabOrder(before, card);
        before = card;
    }
    if (cardLayout_->count() == int(characters.size())) cardLayout_->addStretch();
    cardScroll_->updateGeometry();
    refresh();
}

void ImportDialog::showNotes(const std::vector<showcase::ImportNote>& notes) {
    // Each note is a whole sentence in the player's language: some say what was skipped, others
    // what was used instead, so no headline fits them all.
    QStringList lines;
    for (const showcase::ImportNote& note : notes) {
        lines << fromStd(showcase::noteText(note, l10n::translated));
    }
    notes_->setText(lines.join(QStringLiteral("\n")));
    notes_->setVisible(!lines.isEmpty());
    fitToWindow();
}

void ImportDialog::refuseUidText(import_uid::UidEntry::Refusal refusal) {
    const QString text = refusal == import_uid::UidEntry::Refusal::tooLong
                             ? l10n::t("A UID has at most 10 digits, so the text was not taken")
                             : l10n::t("A UID has digits only, so the text was not taken");
    SnackBarHost* snackBars = SnackBarHost::of(this);
    // One bar for a run of refused keys.
    if (SnackBar* shown = snackBars->current(); shown && shown->text() == text) return;
    snackBars->showSnackBar(SnackBarContent{text, kErrorRed});
}

void ImportDialog::showError(const QString& text) {
    SnackBarHost::of(this)->showSnackBar(SnackBarContent::untilDismissed(text, kErrorRed));
}

void ImportDialog::refresh() {
    hint_->setVisible(session().showsHint());
    // The cards may be another UID's than the field shows (a later lookup failed): they say whose
    // they are, so a card never imports a character of a player the dialog does not name.
    const bool listed = session().showsHint();
    cardsOwner_->setText(
        listed ? l10n::t("Characters of UID %1").arg(fromStd(session().listedUid())) : QString());
    cardsOwner_->setVisible(listed);
    // The hint and the cards make the dialog taller.
    fitToWindow();
    update();
}
