#include "app/panels/buff_panel.h"

#include "core/program.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/l10n/localization.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/buff_panel/options_tile.h"
#include "app/panels/character_buff.h"
#include "app/panels/usual_buff.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/panel_binding.h"
#include "app/widgets/selectable_label.h"
#include "core/components/buff_panel/artifact_options.h"
#include "core/components/buff_panel/manual_adjustments.h"
#include "core/components/buff_panel/weapon_options.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

using buff_panel::Block;
using buff_panel::Control;
using buff_panel::PanelChild;
using buff_panel::UserAction;
using buff_panel_widgets::BlockWidget;
using buff_panel_widgets::ControlWidget;

namespace {

QLabel* textLine(QWidget* parent, int pixelSize) {
    auto* label = new SelectableLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Puts `widget` into `host` at `index`.
void insertIntoLayout(QLayout* host, int index, QWidget* widget) {
    if (auto* box = qobject_cast<QBoxLayout*>(host)) {
        box->insertWidget(index, widget);
        return;
    }
    host->addWidget(widget);
    // A layout with no insert of its own: the items from `index` on move behind the new one.
    for (int moved = host->count() - 1 - index; moved > 0; --moved) {
        host->addItem(host->takeAt(index));
    }
    host->invalidate();
}

}  // namespace

BuffPanel::BuffPanel(QWidget* parent) : BuffPanel(program::state(), program::inputs(), parent) {}

BuffPanel::BuffPanel(GlobalState& state, BuildInputs& inputs, QWidget* parent)
    : Card(parent), BuffPanelState(state, inputs) {
    setObjectName(QStringLiteral("buffPanel"));
    setPadding(10);
    setRadius(10);
    setSurfaceColor(QColor(255, 255, 255, 204));
    build();
    binding_ = std::make_unique<PanelBinding>(
        this, globalState, global_state::buffPanelKey(), static_cast<BuffPanelState*>(this),
        [this] { rebuildNow(); },
        [this] {
            retranslate_ = true;
            markNeedsBuild();
        });
    // A record applied from anywhere marks the panel where it would mark itself.
    recordSteps_ = buildInputs.recordSteps.addListener([this] { markNeedsBuild(); });
}

BuffPanel::~BuffPanel() {
    buildInputs.recordSteps.removeListener(recordSteps_);
}

void BuffPanel::build() {
    QVBoxLayout* column = contentLayout();
    column->setSpacing(0);
    title_ = textLine(this, 20);
    title_->setObjectName(QStringLiteral("buffPanelTitle"));
    column->addWidget(title_);
    column->addSpacing(10);

    characterBuffs_ = new CharacterBuff(globalState, this);
    column->addWidget(characterBuffs_);

    const auto makeTile = [this, column](PanelChild child, QLabel** heading) {
        auto* tile = new ExpansionTile(QString(), this);
        buff_panel_widgets::styleOptionsTile(tile);
        tile->contentLayout()->setSpacing(0);
        if (heading != nullptr) {
            *heading = textLine(tile, 15);
            tile->contentLayout()->addWidget(*heading);
            tile->contentLayout()->addSpacing(10);
        }
        connect(tile, &ExpansionTile::expansionChanged, this, [this, child](bool expanded) {
            if (expansion_.expanded(child) != expanded) expansion_.toggle(child);
        });
        column->addWidget(tile);
        return tile;
    };

    weaponTile_ = makeTile(PanelChild::weaponTile, &weaponHeading_);
    auto* weaponColumn = new QWidget(weaponTile_);
    auto* weaponLayout = new QVBoxLayout(weaponColumn);
    weaponLayout->setContentsMargins(0, 0, 0, 0);
    weaponLayout->setSpacing(0);
    weaponBlocks_.host = weaponLayout;
    weaponBlocks_.owner = weaponColumn;
    weaponTile_->contentLayout()->addWidget(weaponColumn);
    // A weapon's block is made when first shown and kept; a rebuild only shows the build's own
    // and updates it.
    fillBlockList(weaponBlocks_, buff_panel::weaponOptionBlocks());

    artifactTile_ = makeTile(PanelChild::artifactTile, &artifactHeading_);
    // The set parts share one wrap: single chips join it, parts with a second row are items.
    auto* artifactWrap = new QWidget(artifactTile_);
    artifactWrap->setObjectName(QStringLiteral("artifactParts"));
    artifactBlocks_.host = new FlowLayout(artifactWrap, 10, Qt::AlignLeft);
    artifactBlocks_.owner = artifactWrap;
    artifactTile_->contentLayout()->addWidget(artifactWrap);
    artifactTile_->contentLayout()->addSpacing(10);
    fillBlockList(artifactBlocks_, buff_panel::artifactOptionBlocks());

    usualBuffs_ = new UsualBuff(globalState, buildInputs, this);
    column->addWidget(usualBuffs_);

    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    manualTile_ = makeTile(PanelChild::manualAdjustsTile, nullptr);
    manualBlock_ = std::make_unique<Block>(buff_panel::manualAdjustBlock(*this));
    manualView_ = new BlockWidget(*manualBlock_, sink, manualTile_);
    manualTile_->contentLayout()->addWidget(manualView_);

    customTile_ = makeTile(PanelChild::customCharacterTile, nullptr);
    customBlock_ = std::make_unique<Block>(buff_panel::customMultiplierBlock(*this));
    // The multipliers are one list of attack and value: their rows line up as a table.
    customView_ =
        new BlockWidget(*customBlock_, sink, customTile_, BlockWidget::Arrangement::table);
    customTile_->contentLayout()->addWidget(customView_);
    column->addStretch(1);
}

ExpansionTile* BuffPanel::tile(PanelChild child) const {
    switch (child) {
        case PanelChild::weaponTile:
            return weaponTile_;
        case PanelChild::artifactTile:
            return artifactTile_;
        case PanelChild::manualAdjustsTile:
            return manualTile_;
        case PanelChild::customCharacterTile:
            return customTile_;
        default:
            return nullptr;
    }
}

void BuffPanel::setWeaponBlocks(std::vector<Block> blocks) {
    fillBlockList(weaponBlocks_, std::move(blocks));
    rebuildNow();
}

void BuffPanel::setArtifactBlocks(std::vector<Block> blocks) {
    fillBlockList(artifactBlocks_, std::move(blocks));
    rebuildNow();
}

void BuffPanel::fillBlockList(BlockList& list, std::vector<Block> blocks) {
    for (BlockWidget* view : list.views) delete view;
    for (const auto& entry : list.inlineControls) delete entry.second;
    list.views.clear();
    list.inlineControls.clear();
    list.blocks = std::move(blocks);
    list.itemCounts.assign(list.blocks.size(), 0);
}

void BuffPanel::makeBlockWidgets(BlockList& list, std::size_t index) {
    int at = 0;
    for (std::size_t i = 0; i < index; ++i) at += list.itemCounts[i];
    const Block& block = list.blocks[index];
    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    if (block.placement == buff_panel::Placement::inline_) {
        for (const buff_panel::Row& row : block.rows) {
            for (const Control& control : row.controls) {
                auto* widget = new ControlWidget(control, sink, list.owner);
                // Hidden explicitly until the rebuild shows it: a widget added to a shown
                // layout would otherwise show itself later, whatever the rebuild decided.
                widget->setVisible(false);
                insertIntoLayout(list.host, at++, widget);
                list.inlineControls.emplace_back(&block, widget);
                ++list.itemCounts[index];
            }
        }
        return;
    }
    auto* view = new BlockWidget(block, sink, list.owner);
    view->setObjectName(QString::fromStdString(block.name));
    view->setVisible(false);
    insertIntoLayout(list.host, at, view);
    list.views.push_back(view);
    list.itemCounts[index] = 1;
}

void BuffPanel::onAction(const Control& control, const UserAction& action) {
    buff_panel::apply(control, action, *this);
}

void BuffPanel::markNeedsBuild() {
    // One rebuild per event-loop turn, however many notifications the turn brings; the first
    // rebuild, made with the binding, needs no other.
    if (binding_) binding_->rebuilds().schedule();
}

void BuffPanel::rebuildNow() {
    // This rebuild shows every change so far; the one waiting for the next turn would repeat it.
    // The first rebuild runs while the binding is being made.
    if (binding_) binding_->rebuilds().cancel();
    ++rebuilds_;
    const bool retranslate = retranslate_ || rebuilds_ == 1;
    retranslate_ = false;

    const auto children = buff_panel::panelChildren(variables.currentcharacter);
    expansion_.show(children);
    const l10n::Locale& locale = l10n::Localization::instance().locale();
    const auto isShownChild = [&children](PanelChild child) {
        return std::any_of(children.begin(), children.end(),
                           [child](const auto& entry) { return entry.child == child; });
    };
    for (const auto& entry : children) {
        if (entry.child == PanelChild::title) {
            if (retranslate) title_->setText(l10n::t(entry.title));
            continue;
        }
        ExpansionTile* shownTile = tile(entry.child);
        if (shownTile == nullptr) continue;
        // A tile hidden while the language changed (the custom character's) missed that
        // retranslation; it catches up when shown again, whatever happened in between.
        l10n::Locale& titledIn = titledIn_[static_cast<std::size_t>(entry.child)];
        if (retranslate || titledIn != locale) {
            titledIn = locale;
            shownTile->setTitle(l10n::t(entry.title));
            if (!entry.heading.empty()) {
                QLabel* heading =
                    entry.child == PanelChild::weaponTile ? weaponHeading_ : artifactHeading_;
                heading->setText(l10n::t(entry.heading));
            }
        }
        if (shownTile->isExpanded() != expansion_.expanded(entry.child)) {
            shownTile->setExpanded(expansion_.expanded(entry.child), false);
        }
    }
    const bool custom = isShownChild(PanelChild::customCharacterTile);
    if (customTile_->isVisibleTo(this) != custom) customTile_->setVisible(custom);

    // A collapsed tile keeps its widgets; they are brought up to date all the same, so that
    // opening it shows the build as it is.
    for (BlockList* list : {&weaponBlocks_, &artifactBlocks_}) {
        for (std::size_t i = 0; i < list->blocks.size(); ++i) {
            if (list->itemCounts[i] == 0 &&
                buff_panel::holds(list->blocks[i].shownWhen, globalState)) {
                makeBlockWidgets(*list, i);
            }
        }
        for (BlockWidget* view : list->views) {
            const bool shown = buff_panel::holds(view->block().shownWhen, globalState);
            if (shown) view->refresh(globalState, retranslate);
            if (view->isVisibleTo(list->owner) != shown) view->setVisible(shown);
        }
        for (const auto& [block, widget] : list->inlineControls) {
            const bool shown = buff_panel::holds(block->shownWhen, globalState) &&
                               buff_panel::isShown(widget->control(), globalState);
            if (shown) widget->refresh(globalState, retranslate);
            if (widget->isVisibleTo(list->owner) != shown) widget->setVisible(shown);
        }
    }
    manualView_->refresh(globalState, retranslate);
    customView_->refresh(globalState, retranslate);
}
