/*
 * Offers the build for sharing, importing, pasting and saving, and sets the two scales. Button
 * clicks run share(), paste(), save() or the import callback, while slider moves go straight into
 * globalState_; rebuild() carries the state back into the controls with the sliders' signals
 * blocked. Messages pass through tell(). Errors of paste() and save() that go through showError()
 * leave their shown text in pasteError_ or saveError_, by which withdrawError() takes them back
 * after a later success. Sharing is asynchronous: share() returns after posting, and its reply
 * handler reports a failure or opens the link dialog.
 */
#include "app/panels/footer_panel.h"

#include "core/program.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/l10n/localization.h"
#include "app/platform/app_settings.h"
#include "app/platform/clipboard.h"
#include "app/platform/http_client.h"
#include "app/platform/preferences.h"
#include "app/platform/request_failure_text.h"
#include "app/platform/saved_builds_store.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/backdrop_dialog.h"
#include "app/widgets/fit_box.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/open_link.h"
#include "app/widgets/save_notice.h"
#include "app/widgets/selectable_label.h"
#include "app/widgets/slider_steps.h"
#include "app/widgets/slider_touch.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/components/footer/footer_model.h"
#include "core/logging.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

// Red marks failures and the notice of the hidden mode, blue a request under way.
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kBlue(0x21, 0x96, 0xF3);
// Each scale box is this wide, scaled down as a whole where the footer is narrower.
constexpr int kScaleBoxWidth = 300;

// A footer button: its glyph and label white on the theme's primary colour. Drawn glyphs, not
// the style's icons, whose own colours would clash with the primary fill.
QPushButton* actionButton(const char* objectName, Glyph glyph, QWidget* parent) {
    // The button comes back without a text. rebuild() labels the four of the panel, so that they
    // can follow the language, and showShareDialog() labels its own two.
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(glyphIcon(glyph, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: palette(highlight); color: white; border-radius: 16px;"
        " padding: 6px 14px; }"));
    return button;
}

QSlider* scaleSlider(const char* objectName, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(objectName));
    slider->setRange(1, 10);
    slider->setSingleStep(1);
    // Qt's default page step of 10 would jump from one end of the range to the other.
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    enableSliderTouch(slider, [](int value) { return QString::number(value); });
    // It shows its position, a whole number.
    stepByShownValue(slider, [](int value) { return double(value); });
    return slider;
}

// The website setting followed by the footer's path. showShareDialog() looks the whole string up
// as a translation key, so a different setting also means a different key.
QString shareLinkPrefix() {
    return appSettings().website + QString::fromLatin1(footer::kShareLinkPath);
}

}  // namespace

FooterPanel::FooterPanel(std::function<void()> importCallback, QWidget* parent)
    : QWidget(parent), importCallback_(std::move(importCallback)), globalState_(program::state()) {
    // The controls are made as children of the panel first and move into their row or box below.
    // Their texts are left to rebuild().
    shareButton_ = actionButton("shareBuild", Glyph::share, this);
    importButton_ = actionButton("importFromUid", Glyph::list, this);
    pasteButton_ = actionButton("pasteBuild", Glyph::paste, this);
    saveButton_ = actionButton("saveBuild", Glyph::save, this);
    statLabel_ = new SelectableLabel(this);
    dmgLabel_ = new SelectableLabel(this);
    for (QLabel* label : {statLabel_, dmgLabel_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
    }
    statSlider_ = scaleSlider("statScale", this);
    dmgSlider_ = scaleSlider("dmgScale", this);
    credit_ = new SelectableLabel(this);
    credit_->setObjectName(QStringLiteral("credit"));
    credit_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The buttons and the two scale boxes wrap onto more lines when the window is narrow.
    auto* actions = new QWidget(this);
    auto* row = new FlowLayout(actions, 10, Qt::AlignRight);
    // The order of this list is the order of the buttons in the row; the scale boxes follow them.
    for (QPushButton* b : {shareButton_, importButton_, pasteButton_, saveButton_}) {
        b->setParent(actions);
        row->addWidget(b);
    }
    // The flow layout sees only the box, so a label and its slider move to the next line together.
    for (auto [label, slider] : {std::pair{statLabel_, statSlider_}, {dmgLabel_, dmgSlider_}}) {
        auto* box = new QWidget;
        box->setFixedWidth(kScaleBoxWidth);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        label->setParent(box);
        slider->setParent(box);
        line->addWidget(label);
        // The stretch of 1 gives the slider all the width that the label leaves in the box.
        line->addWidget(slider, 1);
        row->addWidget(new FitBox(box));
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 4);
    column->addWidget(actions);
    column->addWidget(credit_, 0, Qt::AlignHCenter);

    connect(shareButton_, &QPushButton::clicked, this, &FooterPanel::share);
    connect(importButton_, &QPushButton::clicked, this, [this] {
        // An empty std::function would throw when called; without a callback the button does
        // nothing.
        if (importCallback_) importCallback_();
    });
    connect(pasteButton_, &QPushButton::clicked, this, &FooterPanel::paste);
    connect(saveButton_, &QPushButton::clicked, this, &FooterPanel::save);
    // Moves made by rebuild() do not arrive here, as it blocks the sliders' signals; what does
    // arrive is a whole number from 1 to 10.
    connect(statSlider_, &QSlider::valueChanged, this,
            [this](int value) { globalState_.setStatScale(value); });
    connect(dmgSlider_, &QSlider::valueChanged, this,
            [this](int value) { globalState_.setDmgScale(value); });

    binding_ = std::make_unique<PanelBinding>(this, globalState_, [this] { rebuild(); });
}

FooterPanel::~FooterPanel() = default;

// Writes the texts and the slider positions anew from the language and the state. It changes no
// build value, so it can be called after any action, whether or not that action changed something.
void FooterPanel::rebuild() {
    shareButton_->setText(l10n::t("Share Build"));
    importButton_->setText(l10n::t("Import from uid"));
    pasteButton_->setText(l10n::t("Paste Build"));
    saveButton_->setText(l10n::t("Save Build"));
    statLabel_->setText(l10n::t("Stat scale"));
    dmgLabel_->setText(l10n::t("Dmg scale"));
    // Moving the slider to the stored value must not store it again.
    const QSignalBlocker blockStat(statSlider_);
    const QSignalBlocker blockDmg(dmgSlider_);
    // The slider holds whole numbers from 1 to 10: the cast cuts off a fraction, and setValue()
    // clamps, so a stored 12 would stand at 10. The tooltip below gives the stored number itself.
    statSlider_->setValue(int(globalState_.statScale()));
    dmgSlider_->setValue(int(globalState_.dmgScale()));
    statSlider_->setToolTip(QString::number(globalState_.statScale()));
    dmgSlider_->setToolTip(QString::number(globalState_.dmgScale()));
    // Only the host of the website setting is shown, without scheme or path.
    credit_->setText(l10n::t("Provided by ") + QUrl(appSettings().website).host());
}

// Shows `reason` behind the "Error: " prefix and returns the whole text as shown. A caller that
// wants to withdraw the message later must keep that text; the reason alone would not match it.
QString FooterPanel::showError(std::function<QString()> reason) {
    SnackBarContent content = SnackBarContent::untilDismissed(
        [reason = std::move(reason)] { return l10n::t("Error: ") + reason(); }, kRed);
    // Copied before the move below, after which the content's text can no longer be relied on.
    const QString shown = content.text;
    tell(std::move(content));
    return shown;
}

void FooterPanel::tell(SnackBarContent content) {
    // Every message of the panel gets its owner here, so new messages should go through tell()
    // rather than straight to the host.
    content.about = this;
    SnackBarHost::of(this)->showSnackBar(content);
}

void FooterPanel::withdrawError(QString& error) {
    // The exchange empties the caller's string while handing over the old text. A second call then
    // finds it empty and does nothing, so callers need not check whether an error was shown.
    if (!error.isEmpty()) SnackBarHost::of(this)->withdraw(std::exchange(error, {}));
}

// The request body is made at the moment of the press, so changes to the build while the request
// is under way are not in the shared copy.
void FooterPanel::share() {
    const std::string body = footer::shareRequestBody(variables.currentcharacter,
                                                      helper::exportdata(globalState_, variables));
    // The bar is withdrawn by its text. The text is fixed here and captured by the reply handler,
    // so that it is still the one shown at the press if the language has changed by then.
    const QString loading = l10n::t("Loading.....");
    tell(SnackBarContent::untilDismissed([] { return l10n::t("Loading....."); }, kBlue));
    const HttpHeaders headers{
        {QStringLiteral("content-type"), QStringLiteral("application/json; charset=UTF-8")},
        {QStringLiteral("Authorization"),
         QStringLiteral("Bearer ") + appSettings().uploadToken.reveal()}};
    const QUrl url(appSettings().contentServer + QStringLiteral("/api/dbuilds/"));
    httpClient().post(
        url, QString::fromStdString(body), headers,
        // The client's deadline guarantees an answer, so the loading bar always goes.
        [this, loading](const HttpReply& reply) {
            SnackBarHost::of(this)->withdraw(loading);
            // Failures are told apart in this order: status 0 means that no answer came, any other
            // status but 200 is a refusal, and a 200 may still carry a body without a readable id.
            // A 503, for example, passes this test and ends at the next one.
            if (reply.status == 0) {
                logging::logger().info("share failed: " + reply.error.toStdString());
                // The words hold their own copy of the failure, since they can outlive `reply`,
                // which is only a reference to the handler's argument. The two failures below do
                // the same.
                tell(SnackBarContent::untilDismissed(
                    [failure = transportFailure(reply)] {
                        return l10n::t("Could not reach the share service: ") +
                               failureText(failure);
                    },
                    kRed));
                return;
            }
            logging::logger().info("share reply: " + logging::quoted(reply.body.toStdString()));
            if (reply.status != 200) {
                rebuild();
                tell(SnackBarContent::untilDismissed(
                    [failure = request_failure::answered(reply.status)] {
                        return l10n::t("The build could not be shared: ") + failureText(failure);
                    },
                    kRed));
                return;
            }
            const footer::ShareReply parsed = footer::parseShareReply(reply.body.toStdString());
            if (!parsed.id) {
                logging::logger().info("share reply not read: " + parsed.error);
                tell(SnackBarContent::untilDismissed(
                    [failure = request_failure::unreadable(parsed.error)] {
                        return l10n::t("The build could not be shared: ") + failureText(failure);
                    },
                    kRed));
                return;
            }
            // parsed.id is known to hold a value here, as the branch above returned otherwise.
            showShareDialog(QString::fromStdString(*parsed.id));
        },
        this);
}

void FooterPanel::showShareDialog(const QString& id) {
    // The prefix is its own translation key, so that a language can point to a page of its own.
    const QString link = QString::fromStdString(
        footer::shareLink(l10n::t(shareLinkPrefix()).toStdString(), id.toStdString()));
    auto* dialog = new BackdropDialog(window());
    // The dialog deletes itself on closing, and its labels, buttons and their connections go with
    // it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("shareLinkDialog"));
    dialog->setWindowTitle(l10n::t("Share Link:"));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(l10n::t("Share Link:"), dialog);
    auto* linkLabel = new SelectableLabel(link, dialog);
    linkLabel->setObjectName(QStringLiteral("shareLink"));
    linkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = linkLabel->font();
    font.setPixelSize(15);
    linkLabel->setFont(font);
    auto* open = actionButton("openLink", Glyph::link, dialog);
    open->setText(l10n::t("Open Link"));
    auto* copy = actionButton("copyLink", Glyph::copy, dialog);
    copy->setText(l10n::t("Copy Link"));
    column->addWidget(title);
    column->addWidget(linkLabel);
    column->addSpacing(10);
    column->addWidget(open);
    column->addSpacing(10);
    column->addWidget(copy);
    // The link is captured by value because open() below returns at once and the local is gone
    // before any click.
    connect(open, &QPushButton::clicked, dialog, [dialog, link] {
        if (!openLinkOrSay(dialog, QUrl(link))) {
            logging::logger().info("Could not launch " + link.toStdString());
        }
    });
    // The panel is the context here, not the dialog, because the notice is told through the
    // panel's tell().
    connect(copy, &QPushButton::clicked, this, [this, link] {
        if (clipboard().setText(link)) {
            tell(SnackBarContent::told([] { return l10n::t("Copied to your clipboard !"); }));
        } else {
            logging::logger().error("copying the share link failed");
        }
    });
    shareDialog_ = dialog;
    // open() makes the dialog modal to its window without blocking, unlike exec(), so the reply
    // handler that called this function can finish.
    dialog->open();
}

void FooterPanel::paste() {
    const std::optional<QString> text = clipboard().text();
    // An empty text is no text to paste either, rather than a text that is no build record.
    if (!text || text->isEmpty()) {
        // The text is kept so that the next paste that succeeds can take the message back.
        pasteError_ = showError([] { return l10n::t(footer::kNothingToPaste); });
        return;
    }
    // The clipboard may hold anything the user copied: only its size goes to the log.
    logging::logger().info("paste: " + std::to_string(text->size()) + " characters");
    logging::logger().info(l10n::Localization::instance().languageCode().toStdString());
    const footer::PasteOutcome outcome =
        footer::paste(text->toStdString(), globalState_, variables, program::inputs());
    // Only an error returns from within the switch. The hidden mode and the other results leave it
    // by break and share the steps after it: the old error is withdrawn and the panel rebuilt.
    switch (outcome.result) {
        case footer::PasteResult::hiddenMode:
            logging::logger().info("spoilermode:true");
            tell(SnackBarContent::untilDismissed(
                [] { return l10n::t("Unreleased Content Mode Activated"); }, kRed));
            // The mode changes no build value, so nothing else would show what it unlocks (the
            // wiki button, the unreleased characters): the frame rebuilds its panels now.
            if (auto* frame = dynamic_cast<QObject*>(global_state::mainFrameKey().currentState())) {
                // Called by name, so the footer needs no knowledge of the frame's class. The
                // compiler does not check the name: if the frame's rebuild were renamed or no
                // longer a slot or invokable, the call would fail with just a warning at run time.
                // Without a frame the cast gives null and this is skipped.
                QMetaObject::invokeMethod(frame, "rebuild");
            }
            break;
        case footer::PasteResult::error:
            // A parse error quotes the pasted text, so the log only has the reader's account.
            logging::logger().info("paste refused" +
                                   (outcome.detail.empty() ? "" : ": " + outcome.detail));
            rebuild();
            // The refusal is copied into the words and turned into text when they are called, in
            // the language of that moment.
            pasteError_ = showError([refusal = outcome.refusal] {
                return QString::fromStdString(footer::refusalText(refusal, l10n::translated));
            });
            return;
        default:
            break;
    }
    // Something was applied: "so nothing was changed" no longer holds.
    withdrawError(pasteError_);
    rebuild();
}

void FooterPanel::save() {
    // Added to the list as stored now, so a build another copy of the program saved meanwhile
    // stays in it.
    const std::string record = helper::exportdata(globalState_, variables).dump();
    // Only `saved` goes on to the success message below; both failures return. With no default,
    // compilers can warn when a new result is not handled, which would otherwise fall through to
    // "saved".
    switch (saved_builds::save(preferences(), record)) {
        case saved_builds::SaveResult::saved:
            break;
        case saved_builds::SaveResult::unreadable:
            logging::logger().error("the saved builds are not a list of texts; nothing was saved");
            rebuild();
            // Remembered in saveError_ for the next successful save. The write failure below is
            // instead a standing notice, ended by its own key, so each kind needs its own
            // withdrawal.
            saveError_ = showError([] { return l10n::t(footer::kSavedBuildsUnreadable); });
            return;
        case saved_builds::SaveResult::failed:
            // "Saved" only once the list is really written; a failed write keeps the stored list.
            logging::logger().error("writing the saved builds failed");
            rebuild();
            save_notice::tellActionFailed(this, save_notice::Standing::saveBuildFails,
                                          l10n::key("This build could not be saved"));
            return;
    }
    // Both kinds of earlier failure end before the success is told, so that no old error stands
    // beside it. Each call is made without knowing whether such a failure was shown.
    withdrawError(saveError_);
    save_notice::end(this, save_notice::Standing::saveBuildFails);
    SnackBarContent saved = SnackBarContent::told(
        [] { return l10n::t("Your build is saved.Please check your saved builds in Panel Dojo"); });
    // Success reads apart from the red of the error messages, whatever the theme's primary.
    saved.background = theme::successFill(palette(), kRed);
    // Replaces the duration that told() chose, giving time to read where the build can be found.
    saved.duration = std::chrono::seconds(10);
    saved.actionLabel = QStringLiteral("×");
    tell(std::move(saved));
}
