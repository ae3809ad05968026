/*
 * Keeps a column of block widgets in step with the build. The model's blocks stand in two lists of
 * slots, before and after the pool chips, and slots point into model_, whose vectors must
 * therefore not change once build() has run. A change schedules rebuildNow(), which asks the model
 * what is shown, makes the widgets needed for the first time and refreshes them. User actions go
 * the other way, from a block widget through onAction() to the handlers.
 */
#include "app/panels/character_buff.h"

#include <QVBoxLayout>
#include <algorithm>

#include "app/l10n/localization.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/options_tile.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/panel_binding.h"
#include "core/program.h"
#include "core/state/global_state.h"

using buff_panel::Block;
using buff_panel::Control;
using buff_panel::UserAction;
using buff_panel_widgets::BlockWidget;

CharacterBuff::CharacterBuff(QWidget* parent) : CharacterBuff(program::state(), parent) {}

CharacterBuff::CharacterBuff(GlobalState& state, QWidget* parent)
    : QWidget(parent), CharacterBuffState(state), model_(character_buff::characterTile(*this)) {
    setObjectName(QStringLiteral("characterBuff"));
    // Comes before the binding, as a rebuild uses the tile and the slots filled here.
    build();
    binding_ = std::make_unique<PanelBinding>(
        this, globalState, [this] { rebuildNow(); },
        [this] {
            // Only marks the texts as stale; the scheduled rebuildNow() reads the flag and clears
            // it.
            retranslate_ = true;
            binding_->rebuilds().schedule();
        });
}

// Defined here because the unique_ptr needs the complete PanelBinding, which the header only
// declares.
CharacterBuff::~CharacterBuff() = default;

void CharacterBuff::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    tile_ = new ExpansionTile(QString(), this);
    tile_->setObjectName(QStringLiteral("characterTile"));
    buff_panel_widgets::styleOptionsTile(tile_);
    tile_->contentLayout()->setSpacing(0);
    tile_->setExpanded(true, false);
    outer->addWidget(tile_);
    column_ = tile_->contentLayout();

    // The order of these calls is the screen order; no widget is made yet.
    before_.push_back({&model_.reactions});
    before_.push_back({&model_.talentsHeading});
    for (const Block& block : model_.talents) before_.push_back({&block});
    before_.push_back({&model_.constellationHeading});
    for (const Block& block : model_.constellation) after_.push_back({&block});
}

void CharacterBuff::makeView(Slot& slot, int index) {
    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    slot.view = new BlockWidget(*slot.block, sink, tile_);
    slot.view->setObjectName(QString::fromStdString(slot.block->name));
    // Hidden explicitly until the rebuild shows it, as the pool chips are.
    slot.view->setVisible(false);
    column_->insertWidget(index, slot.view);
}

void CharacterBuff::makePoolBlock(const std::string& characterId) {
    if (poolView_ != nullptr) {
        // Deleted once control returns to the event loop: the rebuild may run while events for
        // the old chips are still being delivered.
        column_->removeWidget(poolView_);
        // Out of the layout but still a child, it would stay visible at its old place until
        // deleted.
        poolView_->hide();
        // Its block goes with it, as its chips may still refer to the block until then.
        poolView_->deleteLater();
        poolView_ = nullptr;
    }
    poolCharacter_ = characterId;
    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    poolView_ = new BlockWidget(
        std::make_unique<const Block>(character_buff::poolBuffBlock(characterId)), sink, tile_);
    poolView_->setObjectName(QStringLiteral("poolBuffs"));
    // Hidden explicitly until the rebuild shows it: a widget added to a shown layout would
    // otherwise show itself later, whatever the rebuild decided.
    poolView_->setVisible(false);
    // Column positions count only widgets already made: with 3 of the before_ slots made, the
    // chips go in at 3, ahead of every after_ widget.
    const auto madeBefore = std::count_if(before_.begin(), before_.end(),
                                          [](const Slot& slot) { return slot.view != nullptr; });
    column_->insertWidget(static_cast<int>(madeBefore), poolView_);
}

std::vector<BlockWidget*> CharacterBuff::blockWidgets() const {
    std::vector<BlockWidget*> all;
    for (const Slot& slot : before_) {
        if (slot.view != nullptr) all.push_back(slot.view);
    }
    if (poolView_ != nullptr) all.push_back(poolView_);
    for (const Slot& slot : after_) {
        if (slot.view != nullptr) all.push_back(slot.view);
    }
    return all;
}

std::vector<BlockWidget*> CharacterBuff::shownBlockWidgets() const {
    std::vector<BlockWidget*> shown;
    for (BlockWidget* view : blockWidgets()) {
        // Asked relative to the tile, so the answer does not depend on the window being on screen.
        if (view->isVisibleTo(tile_)) shown.push_back(view);
    }
    return shown;
}

void CharacterBuff::onAction(const Control& control, const UserAction& action) {
    // Pool chips act on the GlobalState, all other controls on this panel's own state.
    if (control.kind == buff_panel::ControlKind::poolBuffChip) {
        buff_panel::tapPoolBuff(control, globalState);
    } else {
        buff_panel::apply(control, action, *this);
    }
}

void CharacterBuff::rebuildNow() {
    // This run covers whatever was scheduled. binding_ is null until its constructor has returned.
    if (binding_) binding_->rebuilds().cancel();
    ++rebuilds_;
    // The first rebuild counts as a retranslation, since build() leaves the title empty.
    const bool retranslate = retranslate_ || rebuilds_ == 1;
    retranslate_ = false;
    if (retranslate) tile_->setTitle(l10n::t(std::string(character_buff::kTileTitle)));
    // The pool chips follow GlobalState's current character; the rest of the tile follows
    // variables.currentcharacter through the blocks' conditions.
    const bool newPool = poolView_ == nullptr || poolCharacter_ != globalState.currentCharacter();
    // Must precede shownTileBlocks(), which is handed the block of poolView_.
    if (newPool) makePoolBlock(globalState.currentCharacter());
    const std::vector<const Block*> shownBlocks =
        character_buff::shownTileBlocks(model_, poolView_->block(), globalState);
    // Blocks are matched by address, not by content or name.
    const auto isShown = [&shownBlocks](const Block* block) {
        return std::find(shownBlocks.begin(), shownBlocks.end(), block) != shownBlocks.end();
    };
    // With two before_ widgets made, index is 2 after the first side and 3 past the pool chips,
    // where the first after_ widget goes in.
    int index = 0;  // in the column, counting the widgets made so far
    for (std::vector<Slot>* side : {&before_, &after_}) {
        if (side == &after_) ++index;  // the pool chips
        for (Slot& slot : *side) {
            if (slot.view == nullptr && isShown(slot.block)) makeView(slot, index);
            if (slot.view != nullptr) ++index;
        }
    }
    for (BlockWidget* view : blockWidgets()) {
        const bool shown = isShown(&view->block());
        if (shown) view->refresh(globalState, retranslate || (newPool && view == poolView_));
        // Follows the refresh, so that a block appears with its current values.
        if (view->isVisibleTo(tile_) != shown) view->setVisible(shown);
    }
}
