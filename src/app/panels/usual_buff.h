// The Usual Buffs tile of the options panel: the team's resonance, the supporting characters'
// buffs with their numbers and talent levels, and teammates' weapon buffs. The widgets render the
// table of components/usual_buff/ and forward the user's actions to its handlers. While built,
// the tile's state is reachable through global_state::usualBuffKey().
#pragma once

#include <QWidget>
#include <memory>

#include "core/components/buff_panel/option_control.h"
#include "core/state/panel_states.h"

class ExpansionTile;
class PanelBinding;

namespace buff_panel_widgets {
class BlockWidget;
}  // namespace buff_panel_widgets

class UsualBuff : public QWidget, public UsualBuffState {
    Q_OBJECT
  public:
    // Builds the tile on the program's build and its texts, or on `state` and `inputs`,
    // subscribes to the build and registers under global_state::usualBuffKey() until destroyed.
    explicit UsualBuff(QWidget* parent = nullptr);
    UsualBuff(GlobalState& state, BuildInputs& inputs, QWidget* parent);
    ~UsualBuff() override;

    ExpansionTile* tile() const { return tile_; }
    buff_panel_widgets::BlockWidget* body() const { return body_; }

    // Rebuilds the tile at once; the subscription schedules this for the next event-loop turn.
    void rebuildNow();
    int rebuildCount() const { return rebuilds_; }

  private:
    std::unique_ptr<PanelBinding> binding_;
    std::unique_ptr<buff_panel::Block> block_;
    bool retranslate_ = false;
    int rebuilds_ = 0;
    ExpansionTile* tile_ = nullptr;
    buff_panel_widgets::BlockWidget* body_ = nullptr;
};
