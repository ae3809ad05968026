#include "app/dialogs/character_card.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/l10n/localization.h"
#include "app/platform/app_settings.h"
#include "app/platform/file_saver.h"
#include "app/platform/platform.h"
#include "app/platform/share_sheet.h"
#include "app/platform/toast.h"
#include "app/platform/web_images.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/image_component.h"
#include "app/widgets/snack_bar_host.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/state/variables.h"

namespace {

const QColor kErrorRed(0xF4, 0x43, 0x36);
// Space around the card, the note and Save Card inside the dialog's own margins.
constexpr int kColumnMargin = 8;
constexpr char kLogoPath[] = "images/showcase_logo.png";
constexpr char kMarkPath[] = "images/card_mark.png";

// Packaged pictures, read once: the card is repainted on every keystroke of its note.
const QPixmap& packagedPicture(const std::string& path) {
    static std::map<std::string, QPixmap> cache;
    if (const auto it = cache.find(path); it != cache.end()) return it->second;
    const ImageSource source = ui::getImageSource(QString::fromStdString(path));
    return cache.emplace(path, source.assetPixmap()).first->second;
}

std::vector<std::string> picturePaths(const damage_card::CardModel& model) {
    std::vector<std::string> paths{model.characterImage, model.weaponImage, model.firstSetImage,
                                   model.secondSetImage};
    for (const auto& box : model.artifacts) paths.push_back(box.backgroundImage);
    return paths;
}

damage_card::CardModel currentModel() {
    return damage_card::buildCardModel({variables, program::state()},
                                       l10n::Localization::instance().languageCode().toStdString());
}

}  // namespace

CardLook currentCardLook(const damage_card::CardModel& model) {
    CardLook look;
    const ColorTheme& theme = theme::ThemeSwitcher::instance().currentTheme();
    look.primary = theme::toColor(theme.primary);
    // A character's theme keeps shade 700 of its element's swatch as its on-error colour; the
    // plain theme has no element and takes the grey swatch's.
    look.deep = theme::toColor(theme.isDefault ? material::grey[700] : theme.onError);
    look.website = appSettings().website;
    for (const std::string& path : picturePaths(model)) {
        if (path.empty() || util::imageSourceKind(path) != util::ImageSourceKind::asset) continue;
        const QPixmap& pixmap = packagedPicture(path);
        if (!pixmap.isNull()) look.pictures[path] = pixmap;
    }
    look.logo = packagedPicture(kLogoPath);
    look.mark = packagedPicture(kMarkPath);
    return look;
}

CharacterCardView::CharacterCardView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("characterCard"));
    setScale(1.0);
    rebuild();
}

void CharacterCardView::setScale(double scale) {
    scale_ = std::clamp(scale, 0.01, 1.0);
    setFixedSize(sizeHint());
    update();
}

QSize CharacterCardView::sizeHint() const {
    return {int(std::lround(damage_card::kCardWidth * scale_)),
            int(std::lround(damage_card::kCardHeight * scale_))};
}

void CharacterCardView::rebuild() {
    model_ = currentModel();
    look_ = currentCardLook(model_);
    for (const auto& [path, pixmap] : webPictures_) look_.pictures[path] = pixmap;
    loadWebPictures();
    update();
}

void CharacterCardView::loadWebPictures() {
    for (const std::string& path : picturePaths(model_)) {
        if (path.empty() || util::imageSourceKind(path) != util::ImageSourceKind::network) continue;
        if (webPictures_.contains(path) || pending_.contains(path)) continue;
        pending_.insert(path);
        // The rest of the card does not wait: the picture is painted when it arrives.
        loadWebImage(
            QUrl(QString::fromStdString(path)),
            [this, path](const QImage& image, const QString& error) {
                pending_.erase(path);
                if (image.isNull()) {
                    logging::logger().info("card picture not loaded: " + path + " (" +
                                           error.toStdString() + ")");
                    return;
                }
                const QPixmap pixmap = QPixmap::fromImage(image);
                webPictures_[path] = pixmap;
                look_.pictures[path] = pixmap;
                update();
            },
            this);
    }
}

void CharacterCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(scale_, scale_);
    paintCharacterCard(painter, model_, look_);
}

CharacterCardDialog::CharacterCardDialog(QWidget* parent, CharacterCardServices services)
    : BackdropDialog(parent), services_(std::move(services)) {
    if (!services_.now) services_.now = [] { return QDateTime::currentDateTime(); };
    setObjectName(QStringLiteral("characterCardDialog"));
    setWindowTitle(l10n::t("Character Damage Card"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(l10n::t("Character Damage Card"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    outer->addWidget(title);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(kColumnMargin, kColumnMargin, kColumnMargin, kColumnMargin);
    column->setSpacing(0);
    view_ = new CharacterCardView(this);
    column->addWidget(view_, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("cardNote"));
    note_->setFixedSize(200, 50);
    note_->setMaxLength(damage_card::kNoteMaxLength);
    note_->setPlaceholderText(l10n::t("Anything to Note:"));
    note_->setTextMargins(5, 5, 5, 5);
    QFont noteFont = note_->font();
    noteFont.setPixelSize(15);
    note_->setFont(noteFont);
    connect(note_, &QLineEdit::textChanged, this, [this](const QString& text) {
        variables.cardnote = text.toStdString();
        view_->rebuild();
    });
    column->addWidget(note_, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    save_ = new QPushButton(l10n::t("Save Card"), this);
    save_->setObjectName(QStringLiteral("saveCard"));
    save_->setIcon(glyphIcon(Glyph::download, Qt::white));
    save_->setIconSize(QSize(24, 24));
    save_->setMinimumSize(200, 40);
    // Where the keyboard brought the focus, the program's ring shows it, as on every control; a
    // mark of the button's own would also show after a click.
    const QColor primary = view_->look().primary;
    save_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 4px;"
                       " border: 2px solid %1; padding: 4px 12px; }")
            .arg(primary.name()));
    connect(save_, &QPushButton::clicked, this, [this] { saveCard(); });
    column->addWidget(save_, 0, Qt::AlignHCenter);
    outer->addLayout(column);
    // The room below Save Card is kept whether or not a message shows, so that a message coming
    // up moves nothing the player may be about to click.
    keptRoom_ = reservedMessageRoom();
    messageRoom_ =
        new QSpacerItem(0, spaceUnderColumn(keptRoom_), QSizePolicy::Minimum, QSizePolicy::Fixed);
    outer->addSpacerItem(messageRoom_);
    // The dialog is a window of its own over the main one: what Save Card reports is shown here,
    // where the player is looking, not in the window it covers.
    connect(SnackBarHost::of(this), &SnackBarHost::currentChanged, this,
            &CharacterCardDialog::makeRoomForMessage);
}

int CharacterCardDialog::reservedMessageRoom() {
    // A message of two lines: "Saved to the Downloads folder", and a failure with its folder
    // on a line of its own, in every language on a window of desktop width. The lines hold
    // Latin and Chinese letters, whose fallback font may set lines further apart.
    const SnackBar probe(SnackBarContent::untilDismissed(
        QStringLiteral("Ag\u4FDD\u5B58\nAg\u4FDD\u5B58"), Qt::black));
    return std::max(SnackBar::kMinHeight, probe.heightForWidth(damage_card::kCardWidth / 2));
}

int CharacterCardDialog::spaceUnderColumn(int message) const {
    // The message may lie over the margins under Save Card, which hold no control.
    constexpr int kLeastSpace = 10;
    return std::max(kLeastSpace, message - kColumnMargin - layout()->contentsMargins().bottom());
}

void CharacterCardDialog::makeRoomForMessage() {
    // A message taller than the room kept for it takes more: the dialog grows at its bottom, so
    // that the card, the note and Save Card stay where they are while the window has room below.
    // A few rounds settle it where the card must shrink, which narrows the dialog and may make
    // the message taller.
    for (int round = 0; round < 3; ++round) {
        const SnackBar* bar = SnackBarHost::of(this)->current();
        const int needed = bar ? std::max(SnackBar::kMinHeight, bar->heightForWidth(width())) : 0;
        const int room = spaceUnderColumn(std::max(keptRoom_, needed));
        if (room == messageRoom_->sizeHint().height()) return;
        messageRoom_->changeSize(0, room, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout()->invalidate();
        if (parentWidget()) {
            fitToWindow();
        } else {
            layout()->activate();
            resize(layout()->totalSizeHint());
        }
        keepInsideWindow();
    }
}

void CharacterCardDialog::keepInsideWindow() {
    if (!isVisible() || !parentWidget()) return;
    const QWidget* window = parentWidget()->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int lowest = area.bottom() - kWindowInsetY - height() + 1;
    const int highest = area.top() + kWindowInsetY;
    if (y() > lowest) move(x(), std::max(highest, lowest));
}

void CharacterCardDialog::resizeEvent(QResizeEvent* event) {
    BackdropDialog::resizeEvent(event);
    // A message shown while the window is resized is as tall as the new width makes it; the
    // room follows once this resize is over.
    if (SnackBarHost::of(this)->current()) {
        QMetaObject::invokeMethod(this, &CharacterCardDialog::makeRoomForMessage,
                                  Qt::QueuedConnection);
    }
}

void CharacterCardDialog::setVisible(bool visible) {
    if (!visible && isVisible() && parentWidget()) {
        const SnackBar* bar = SnackBarHost::of(this)->current();
        if (bar && bar->content().duration >= kOneDay) {
            SnackBarHost::of(parentWidget())->showSnackBar(bar->content());
        }
    }
    BackdropDialog::setVisible(visible);
}

void CharacterCardDialog::fitInto(QSize room) {
    // What the dialog needs beside the card: the title, the note, Save Card and the margins.
    layout()->activate();
    const QSize whole = layout()->totalSizeHint();
    const int besideHeight = whole.height() - view_->height();
    const QMargins outer = layout()->contentsMargins();
    const int besideWidth = outer.left() + outer.right() + 2 * kColumnMargin;
    view_->setScale(std::min({1.0, double(room.width() - besideWidth) / damage_card::kCardWidth,
                              double(room.height() - besideHeight) / damage_card::kCardHeight}));
    layout()->activate();
    BackdropDialog::fitInto(room);
    // Not adjustSize(): that keeps a window within two thirds of the screen, not of the window.
    resize(layout()->totalSizeHint().boundedTo(maximumSize()));
}

QImage CharacterCardDialog::capture() const {
    return captureCharacterCard(view_->model(), view_->look(), devicePixelRatioF());
}

void CharacterCardDialog::saveCard() {
    const QImage image = capture();
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        logging::logger().error("the damage card could not be captured");
        showError([] { return l10n::t("The card image could not be made"); });
        return;
    }
    const QDateTime now = services_.now();
    const QDate date = now.date();
    const QTime time = now.time();
    const QString name = safeFileName(QString::fromStdString(damage_card::cardImageName(
        variables.currentcharacter,
        {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()})));
    if (isMobile(currentPlatform())) {
        shareSheet().shareFiles(
            {ShareFile{png, QStringLiteral("PNG"), name + QStringLiteral(".png")}}, name,
            l10n::t("Share Text"), [](const ShareResult& result) {
                logging::logger().info(
                    ("shareStatus: " + shareStatusName(result.status) + ", raw: " + result.raw)
                        .toStdString());
                if (result.status != ShareStatus::success) return;
                if (result.raw.contains(
                        QStringLiteral("com.apple.UIKit.activity.SaveToCameraRoll"))) {
                    toast().show(l10n::t("Saved"));
                } else if (result.raw.contains(
                               QStringLiteral("com.apple.UIKit.activity.CopyToPasteboard"))) {
                    toast().show(l10n::t("Copied"));
                }
            });
        return;
    }
    // Every desktop saves into Downloads; the saver never replaces a file, so two cards saved
    // in the same second are both kept.
    const SavedFile saved = fileSaver().save(name, png, QStringLiteral("png"));
    if (!saved.ok()) {
        logging::logger().error("saving the damage card failed: " + saved.error.toStdString());
        // The system's own words are for the log; the player reads why in their language, with
        // the path as the detail to look for.
        showError([problem = saved.problem, where = saved.where] {
            QString text = l10n::t("The card could not be saved to Downloads: %1")
                               .arg(l10n::t(saveProblemKey(problem)));
            if (!where.isEmpty()) text += QStringLiteral("\n") + where;
            return text;
        });
        return;
    }
    showSaved();
}

const char* CharacterCardDialog::saveProblemKey(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::noFolder:
            return l10n::key("the folder is missing and could not be made");
        case SaveProblem::readOnly:
            return l10n::key("the folder may not be written to");
        case SaveProblem::diskFull:
            return l10n::key("the disk is full");
        case SaveProblem::noFreeName:
            return l10n::key("every file name for it is taken");
        case SaveProblem::none:
        case SaveProblem::writeFailed:
            break;
    }
    return l10n::key("the file could not be written");
}

void CharacterCardDialog::showError(MessageWords reason) {
    SnackBarHost::of(this)->showSnackBar(SnackBarContent::untilDismissed(
        [reason = std::move(reason)] { return l10n::t("Error: ") + reason(); }, kErrorRed));
}

void CharacterCardDialog::showSaved() {
    SnackBarContent saved =
        SnackBarContent::told([] { return l10n::t("Saved to the Downloads folder"); });
    saved.duration = std::chrono::seconds(3);
    saved.actionLabel = QStringLiteral("×");
    SnackBarHost::of(this)->showSnackBar(saved);
}

CharacterCardDialog* openCharacterCard(QWidget* parent) {
    auto* dialog = new CharacterCardDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}
