// The Character tile of the options panel: the reaction chips of the current character, its own
// talent and constellation blocks and the chips of its registered constellation buffs. The
// widgets render the tables of components/character_buff/ and forward the user's actions to
// their handlers.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/components/buff_panel/option_control.h"
#include "core/components/character_buff/character_buff_model.h"
#include "core/state/panel_states.h"

class ExpansionTile;
class PanelBinding;
class QVBoxLayout;

namespace buff_panel_widgets {
class BlockWidget;
}  // namespace buff_panel_widgets

class CharacterBuff : public QWidget, public CharacterBuffState {
    Q_OBJECT
  public:
    // Builds the tile on the program's build, or on `state`, and subscribes to it.
    explicit CharacterBuff(QWidget* parent = nullptr);
    CharacterBuff(GlobalState& state, QWidget* parent);
    ~CharacterBuff() override;

    ExpansionTile* tile() const { return tile_; }
    // Every block widget made so far, in screen order (the pool chips' in its place), shown or
    // not: a block's widget is made when the block is first shown.
    std::vector<buff_panel_widgets::BlockWidget*> blockWidgets() const;
    // The block widgets shown now, in screen order.
    std::vector<buff_panel_widgets::BlockWidget*> shownBlockWidgets() const;
    // The widget of the pool-buff chips of the current character.
    buff_panel_widgets::BlockWidget* poolBlock() const { return poolView_; }

    // Rebuilds the tile at once; the subscription schedules this for the next event-loop turn.
    void rebuildNow();
    int rebuildCount() const { return rebuilds_; }

  private:
    void build();
    void onAction(const buff_panel::Control& control, const buff_panel::UserAction& action);
    // Makes the pool-buff block of `characterId` anew, in its place in the column.
    void makePoolBlock(const std::string& characterId);

    // A block of the tile and its widget, once made.
    struct Slot {
        const buff_panel::Block* block;
        buff_panel_widgets::BlockWidget* view = nullptr;
    };
    // Makes the widget of `slot`, which stands at `index` of the column, hidden until shown.
    void makeView(Slot& slot, int index);

    std::unique_ptr<PanelBinding> binding_;
    character_buff::CharacterTile model_;
    // The character whose pool chips poolView_ shows; the widget owns their block.
    std::string poolCharacter_;
    bool retranslate_ = false;
    int rebuilds_ = 0;

    ExpansionTile* tile_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    // The blocks before the pool chips and after them, in screen order. Most are other
    // characters' and are never shown, so their widgets wait until they are.
    std::vector<Slot> before_;
    std::vector<Slot> after_;
    buff_panel_widgets::BlockWidget* poolView_ = nullptr;
};
