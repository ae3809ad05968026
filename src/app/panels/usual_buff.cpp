/*
 * Shows a block of buff options inside a collapsible tile and keeps it in step with the build.
 * User actions go from the block widget to buff_panel::apply(), which works on this object's state
 * base. The binding calls back into rebuildNow(), which refreshes the existing widgets instead of
 * making new ones.
 */
#include "app/panels/usual_buff.h"

#include <QVBoxLayout>

#include "app/l10n/localization.h"
#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/options_tile.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/panel_binding.h"
#include "core/components/usual_buff/usual_buff_model.h"
#include "core/program.h"
#include "core/state/global_state.h"

using buff_panel::Control;
using buff_panel::UserAction;

UsualBuff::UsualBuff(QWidget* parent) : UsualBuff(program::state(), program::inputs(), parent) {}

UsualBuff::UsualBuff(GlobalState& state, BuildInputs& inputs, QWidget* parent)
    : QWidget(parent),
      UsualBuffState(state, inputs),
      block_(std::make_unique<buff_panel::Block>(usual_buff::usualBuffBlock(inputs))) {
    setObjectName(QStringLiteral("usualBuff"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    tile_ = new ExpansionTile(QString(), this);
    tile_->setObjectName(QStringLiteral("usualBuffsTile"));
    buff_panel_widgets::styleOptionsTile(tile_);
    tile_->setExpanded(false, false);
    outer->addWidget(tile_);
    body_ = new buff_panel_widgets::BlockWidget(
        *block_,
        [this](const Control& control, const UserAction& action) {
            buff_panel::apply(control, action, *static_cast<UsualBuffState*>(this));
        },
        tile_);
    tile_->contentLayout()->addWidget(body_);
    // Made last, because rebuildNow() uses both tile_ and body_.
    binding_ = std::make_unique<PanelBinding>(
        this, globalState, global_state::usualBuffKey(), static_cast<UsualBuffState*>(this),
        [this] { rebuildNow(); },
        [this] {
            // The flag outlives the scheduling: whichever rebuild runs first, scheduled or direct,
            // picks it up and clears it.
            retranslate_ = true;
            binding_->rebuilds().schedule();
        });
}

UsualBuff::~UsualBuff() = default;

void UsualBuff::rebuildNow() {
    // This run covers a rebuild still waiting. binding_ stays null until its constructor has
    // returned, hence the check.
    if (binding_) binding_->rebuilds().cancel();
    ++rebuilds_;
    // The first run counts as a retranslation, since the tile was created with an empty title.
    const bool retranslate = retranslate_ || rebuilds_ == 1;
    retranslate_ = false;
    if (retranslate) tile_->setTitle(l10n::t(usual_buff::kTileTitle));
    // A collapsed tile keeps its widgets up to date, so that opening it shows the build as is.
    body_->refresh(globalState, retranslate);
}
