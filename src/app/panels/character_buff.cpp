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
    build();
    binding_ = std::make_unique<PanelBinding>(
        this, globalState, [this] { rebuildNow(); },
        [this] {
            retranslate_ = true;
            binding_->rebuilds().schedule();
        });
}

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

    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    const auto add = [this, &sink](const Block& block, std::vector<BlockWidget*>& into) {
        auto* view = new BlockWidget(block, sink, tile_);
        view->setObjectName(QString::fromStdString(block.name));
        column_->addWidget(view);
        into.push_back(view);
    };
    add(model_.reactions, before_);
    add(model_.talentsHeading, before_);
    for (const Block& block : model_.talents) add(block, before_);
    add(model_.constellationHeading, before_);
    for (const Block& block : model_.constellation) add(block, after_);
}

void CharacterBuff::makePoolBlock(const std::string& characterId) {
    if (poolView_ != nullptr) {
        // Deleted once control returns to the event loop: the rebuild may run while events for
        // the old chips are still being delivered.
        column_->removeWidget(poolView_);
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
    column_->insertWidget(static_cast<int>(before_.size()), poolView_);
}

std::vector<BlockWidget*> CharacterBuff::blockWidgets() const {
    std::vector<BlockWidget*> all = before_;
    if (poolView_ != nullptr) all.push_back(poolView_);
    all.insert(all.end(), after_.begin(), after_.end());
    return all;
}

std::vector<BlockWidget*> CharacterBuff::shownBlockWidgets() const {
    std::vector<BlockWidget*> shown;
    for (BlockWidget* view : blockWidgets()) {
        if (view->isVisibleTo(tile_)) shown.push_back(view);
    }
    return shown;
}

void CharacterBuff::onAction(const Control& control, const UserAction& action) {
    if (control.kind == buff_panel::ControlKind::poolBuffChip) {
        buff_panel::tapPoolBuff(control, globalState);
    } else {
        buff_panel::apply(control, action, *this);
    }
}

void CharacterBuff::rebuildNow() {
    if (binding_) binding_->rebuilds().cancel();
    ++rebuilds_;
    const bool retranslate = retranslate_ || rebuilds_ == 1;
    retranslate_ = false;
    if (retranslate) tile_->setTitle(l10n::t(std::string(character_buff::kTileTitle)));
    // The pool chips follow GlobalState's current character; the rest of the tile follows
    // variables.currentcharacter through the blocks' conditions.
    const bool newPool = poolView_ == nullptr || poolCharacter_ != globalState.currentCharacter();
    if (newPool) makePoolBlock(globalState.currentCharacter());
    const std::vector<const Block*> shownBlocks =
        character_buff::shownTileBlocks(model_, poolView_->block(), globalState);
    for (BlockWidget* view : blockWidgets()) {
        const bool shown =
            std::find(shownBlocks.begin(), shownBlocks.end(), &view->block()) != shownBlocks.end();
        if (shown) view->refresh(globalState, retranslate || (newPool && view == poolView_));
        if (view->isVisibleTo(tile_) != shown) view->setVisible(shown);
    }
}
