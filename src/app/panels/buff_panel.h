// The options panel: the card through which the user switches the build's buffs and types its
// manual adjustments. The widgets here only render the control tables of
// components/buff_panel/ and forward taps, picks and edits to their handlers; every decision is
// in those tables. While built, the panel's state is reachable through
// global_state::buffPanelKey(), which is how the start-up restore and Paste Build reach the
// build-record reader.
#pragma once

#include <QHash>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "app/widgets/card.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/buff_panel/options_panel.h"
#include "core/l10n/translations.h"
#include "core/state/build_inputs.h"
#include "core/state/panel_states.h"

class CharacterBuff;
class UsualBuff;
class ExpansionTile;
class QLabel;
class QVBoxLayout;
class PanelBinding;

namespace buff_panel_widgets {
class BlockWidget;
class ControlWidget;
}  // namespace buff_panel_widgets

// The options panel card: title, character buffs, the "Weapon" and "Artifact" tiles, the team
// buffs, "Manual Adjusts" and, for the custom character, "diy".
class BuffPanel : public Card, public BuffPanelState {
    Q_OBJECT
  public:
    // Builds the panel on `state` and its text fields `inputs` (the program's build by default),
    // subscribes to them and registers under global_state::buffPanelKey() until destroyed.
    explicit BuffPanel(QWidget* parent = nullptr);
    BuffPanel(GlobalState& state, BuildInputs& inputs, QWidget* parent);
    ~BuffPanel() override;

    // The weapon blocks and the artifact-set parts the tiles choose from, in screen order; the
    // tiles show those whose condition holds. The panel starts with every weapon's block and
    // every set part.
    void setWeaponBlocks(std::vector<buff_panel::Block> blocks);
    void setArtifactBlocks(std::vector<buff_panel::Block> blocks);

    // The Character tile, which the card holds under its title.
    CharacterBuff* characterBuffs() const { return characterBuffs_; }
    // The Usual Buffs tile, which the card holds after the "Artifact" tile.
    UsualBuff* usualBuffs() const { return usualBuffs_; }
    // The widget of a card child (null for one the card has not built) and of a tile.
    ExpansionTile* tile(buff_panel::PanelChild child) const;
    QLabel* titleLabel() const { return title_; }
    // The widget whose wrap holds the shown set parts of the "Artifact" tile.
    QWidget* artifactParts() const { return artifactBlocks_.owner; }
    // The block widgets of "Manual Adjusts" and "diy".
    buff_panel_widgets::BlockWidget* manualAdjusts() const { return manualView_; }
    buff_panel_widgets::BlockWidget* customMultipliers() const { return customView_; }
    // Rebuilds the panel at once; the subscription schedules this for the next event-loop turn.
    void rebuildNow();
    // How many rebuilds have run (one per event-loop turn with changes, at most).
    int rebuildCount() const { return rebuilds_; }

  protected:
    void markNeedsBuild() override;

  private:
    struct BlockList {
        std::vector<buff_panel::Block> blocks;
        // Per block, how many of the host's items its widgets take: none until the block is
        // first shown, as most blocks (every other weapon's) never are.
        std::vector<int> itemCounts;
        // The widgets of the blocks that stand as a whole, and the controls of the blocks whose
        // chips join the host's own wrap, each with its block.
        std::vector<buff_panel_widgets::BlockWidget*> views;
        std::vector<std::pair<const buff_panel::Block*, buff_panel_widgets::ControlWidget*>>
            inlineControls;
        QLayout* host = nullptr;
        QWidget* owner = nullptr;
    };

    void build();
    // Replaces the list's blocks and drops their widgets; the next rebuild makes those of the
    // blocks it shows.
    void fillBlockList(BlockList& list, std::vector<buff_panel::Block> blocks);
    // Makes the widgets of the list's block `index` in their place among those already made.
    void makeBlockWidgets(BlockList& list, std::size_t index);
    void onAction(const buff_panel::Control& control, const buff_panel::UserAction& action);

    std::unique_ptr<PanelBinding> binding_;
    ChangeNotifier::ListenerId recordSteps_ = 0;
    buff_panel::TileExpansion expansion_;
    bool retranslate_ = false;
    int rebuilds_ = 0;
    // The locale each tile's title and heading were last set in, by card child.
    std::array<l10n::Locale, buff_panel::kPanelChildCount> titledIn_{};

    QLabel* title_ = nullptr;
    CharacterBuff* characterBuffs_ = nullptr;
    UsualBuff* usualBuffs_ = nullptr;
    ExpansionTile* weaponTile_ = nullptr;
    ExpansionTile* artifactTile_ = nullptr;
    ExpansionTile* manualTile_ = nullptr;
    ExpansionTile* customTile_ = nullptr;
    QLabel* weaponHeading_ = nullptr;
    QLabel* artifactHeading_ = nullptr;
    BlockList weaponBlocks_;
    BlockList artifactBlocks_;
    // The two number tiles' tables; their controls point at this state's controllers.
    std::unique_ptr<buff_panel::Block> manualBlock_;
    std::unique_ptr<buff_panel::Block> customBlock_;
    buff_panel_widgets::BlockWidget* manualView_ = nullptr;
    buff_panel_widgets::BlockWidget* customView_ = nullptr;
};
