#include "app/panels/floating_action.h"

#include <QApplication>
#include <QEasingCurve>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "app/dialogs/character_card.h"
#include "app/dialogs/panel_analysis_dialog.h"
#include "app/keyboard/tab_stops.h"
#include "app/l10n/localization.h"
#include "app/pages/main_frame.h"
#include "app/panels/attribute_panel.h"
#include "app/platform/app_settings.h"
#include "app/platform/clipboard.h"
#include "app/platform/http_client.h"
#include "app/platform/request_failure_text.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/speed_dial.h"
#include "core/components/footer/footer_model.h"
#include "core/components/quick_actions/artifact_score.h"
#include "core/logging.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

using quick_actions::QuickAction;

const QColor kErrorRed(0xF4, 0x43, 0x36);
const QColor kLoadingBlue(0x21, 0x96, 0xF3);

struct EntryLook {
    QuickAction action;
    Glyph glyph;
    const char* name;
};

constexpr EntryLook kLooks[] = {
    {QuickAction::damageCard, Glyph::badge, "damageCardEntry"},
    {QuickAction::resetBuffs, Glyph::restart, "resetBuffsEntry"},
    {QuickAction::panelAnalysis, Glyph::insights, "panelAnalysisEntry"},
    {QuickAction::pasteBuild, Glyph::paste, "pasteBuildEntry"},
    {QuickAction::moreFunctions, Glyph::magicWand, "moreFunctionsEntry"},
    {QuickAction::dmgPanel, Glyph::pieChart, "dmgPanelEntry"},
    {QuickAction::optionsPanel, Glyph::editAttributes, "optionsPanelEntry"},
    {QuickAction::basicPanel, Glyph::stackedBarChart, "basicPanelEntry"},
    {QuickAction::characterStats, Glyph::accountBox, "characterStatsEntry"},
    {QuickAction::importFromUid, Glyph::featuredList, "importFromUidEntry"},
};

const EntryLook& lookOf(QuickAction action) {
    for (const EntryLook& look : kLooks) {
        if (look.action == action) return look;
    }
    return kLooks[0];
}

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

FloatingAction::FloatingAction(MainFrame* frame, QWidget* parent)
    : QWidget(parent), frame_(frame), globalState_(program::state()), dial_(new SpeedDial(this)) {
    setObjectName(QStringLiteral("floatingAction"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dial_);
    // The cover spreads over the whole frame, its app bar included.
    dial_->setOverlayHost(frame_);
    dial_->setEntries([this] {
        std::vector<SpeedDialEntry> shown;
        const QColor iconColor = theme::readableOn(Qt::white, theme::primary(dial_->palette()));
        for (const quick_actions::QuickActionEntry& entry : entries()) {
            const EntryLook& look = lookOf(entry.action);
            const QuickAction action = entry.action;
            shown.push_back({l10n::t(entry.labelKey), glyphIcon(look.glyph, iconColor),
                             QString::fromLatin1(look.name), [this, action] { trigger(action); }});
        }
        return shown;
    });
    rebuild();
}

FloatingAction::~FloatingAction() = default;

std::vector<quick_actions::QuickActionEntry> FloatingAction::entries() const {
    return quick_actions::entriesFor(window()->width());
}

void FloatingAction::rebuild() {
    dial_->refresh();
}

void FloatingAction::trigger(QuickAction action) {
    switch (action) {
        case QuickAction::damageCard:
            requestScore();
            return;
        case QuickAction::resetBuffs:
            resetBuffs();
            return;
        case QuickAction::panelAnalysis:
            openPanelAnalysis(window());
            return;
        case QuickAction::pasteBuild:
            pasteBuild();
            return;
        case QuickAction::importFromUid:
            if (frame_->importCallback()) frame_->importCallback()();
            return;
        case QuickAction::moreFunctions:
        case QuickAction::dmgPanel:
        case QuickAction::optionsPanel:
        case QuickAction::basicPanel:
        case QuickAction::characterStats:
            scrollToPanel(shortcutTarget(action));
            return;
    }
}

void FloatingAction::requestScore() {
    // A second press while the service is asked would open a second card later.
    if (scorePending_) {
        logging::logger().info("artifact score already requested");
        return;
    }
    const std::string query =
        artifact_score::encodeQuery(artifact_score::scoreQuery(globalState_, variables));
    const QUrl url = QUrl::fromEncoded((appSettings().scoreServer + QStringLiteral("/?")).toUtf8() +
                                           QByteArray::fromStdString(query),
                                       QUrl::StrictMode);
    logging::logger().info(url.toString(QUrl::FullyEncoded).toStdString());
    scorePending_ = true;
    // The card waits for the score, up to the client's deadline: the player sees it is coming.
    const QString loading = l10n::t("Loading.....");
    SnackBarContent waiting =
        SnackBarContent::untilDismissed([] { return l10n::t("Loading....."); }, kLoadingBlue);
    waiting.about = this;
    SnackBarHost::of(this)->showSnackBar(waiting);
    httpClient().get(
        url, {},
        [this, loading](const HttpReply& reply) {
            SnackBarHost::of(this)->withdraw(loading);
            onScoreReply(reply);
        },
        this);
}

void FloatingAction::onScoreReply(const HttpReply& reply) {
    scorePending_ = false;
    // The reply is outside text of any size: cut and escaped as every other.
    logging::logger().info(
        reply.status == 0 ? "artifact score: no reply (" + reply.error.toStdString() + ")"
                          : "artifact score reply: " + logging::quoted(reply.body.toStdString()));
    const artifact_score::ScoreOutcome outcome = artifact_score::readScoreReply(
        reply.status, reply.body.toStdString(), reply.error.toStdString(), reply.timedOut);
    // The card never shows one request's grade beside another's points: all seven are stored.
    artifact_score::storeScore(outcome, variables);
    if (outcome.ok()) rebuild();
    openCharacterCard(window());
    if (!outcome.ok()) {
        logging::logger().info("artifact score not fetched: " +
                               request_failure::logText(*outcome.failure));
        showError([failure = *outcome.failure] {
            return l10n::t("The artifact score could not be fetched: ") + failureText(failure);
        });
    }
}

void FloatingAction::resetBuffs() {
    quick_actions::resetBuffs(globalState_, variables);
    rebuild();
}

void FloatingAction::pasteBuild() {
    const std::optional<QString> text = clipboard().text();
    // An empty text is no text to paste either, rather than a text that is no build record.
    if (!text || text->isEmpty()) {
        showError([] { return l10n::t("Error: ") + l10n::t(footer::kNothingToPaste); });
        return;
    }
    // The clipboard may hold anything the user copied: only its size goes to the log.
    logging::logger().info("paste: " + std::to_string(text->size()) + " characters");
    logging::logger().info(l10n::Localization::instance().languageCode().toStdString());
    const footer::PasteOutcome outcome =
        footer::pasteRecord(text->toStdString(), globalState_, variables, program::inputs());
    rebuild();
    if (outcome.result != footer::PasteResult::error) return;
    logging::logger().info("paste refused" + (outcome.detail.empty() ? "" : ": " + outcome.detail));
    showError([refusal = outcome.refusal] {
        return l10n::t("Error: ") + fromStd(footer::refusalText(refusal, l10n::translated));
    });
}

QWidget* FloatingAction::shortcutTarget(QuickAction action) const {
    auto* attributes = qobject_cast<AttributePanel*>(frame_->panel(MainFrameSlot::attributePanel));
    switch (action) {
        case QuickAction::moreFunctions:
            return frame_->slotWidget(MainFrameSlot::footer);
        case QuickAction::dmgPanel:
            return frame_->slotWidget(MainFrameSlot::skillDamage);
        case QuickAction::optionsPanel:
            if (attributes) return attributes->section(AttributeSection::options);
            return frame_->slotWidget(MainFrameSlot::attributePanel);
        case QuickAction::basicPanel:
            // The first breakdown panel the column shows.
            if (attributes) {
                for (AttributeSection section :
                     {AttributeSection::basic, AttributeSection::critical,
                      AttributeSection::damagePlus, AttributeSection::reaction}) {
                    PanelSlot* slot = attributes->section(section);
                    if (slot->panel() && slot->isVisibleTo(attributes)) return slot;
                }
            }
            return frame_->slotWidget(MainFrameSlot::attributePanel);
        default:
            return nullptr;
    }
}

void FloatingAction::scrollToPanel(QWidget* target) {
    QScrollArea* area = frame_->scrollArea();
    QScrollBar* bar = area->verticalScrollBar();
    int offset = 0;
    if (target && area->widget() && area->widget()->isAncestorOf(target)) {
        offset = target->mapTo(area->widget(), QPoint(0, 0)).y();
    }
    offset = std::clamp(offset, bar->minimum(), bar->maximum());
    if (scroll_) scroll_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kScrollMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(offset);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    // Tab goes on from the panel the page went to, as from a link to a part of a page: left on
    // the dial's button, the next Tab would start again at the top. The panel's first control in
    // reading order takes the focus, the one Tab reaches first there, so that its place in view
    // is where the page went; or the panel itself where it has none, Tab going on from it to the
    // next control it reads before. Once there, so that bringing the focus into view does not
    // fight the scroll; a focus the player moved meanwhile stays.
    connect(animation, &QVariantAnimation::finished, this,
            [this, panel = QPointer<QWidget>(target ? target : area->widget())] {
                if (!panel || QApplication::focusWidget() != dial_->mainButton()) return;
                QWidget* first = tab_stops::firstIn(panel);
                (first ? first : panel.data())->setFocus(Qt::OtherFocusReason);
            });
    scroll_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FloatingAction::showError(MessageWords text) {
    SnackBarContent content = SnackBarContent::untilDismissed(std::move(text), kErrorRed);
    content.about = this;
    SnackBarHost::of(this)->showSnackBar(content);
}
