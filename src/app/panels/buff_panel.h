// The options panel: the card through which the user switches the build's buffs and types its
// manual adjustments. The widgets here only render the control tables of
// components/buff_panel/ and forward taps, picks and edits to their handlers; every decision is
// in those tables. While built, the panel's state is reachable through
// global_state::buffPanelKey(), which is how the start-up restore and Paste Build reach the
// build-record reader.
#pragma once

#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "app/widgets/card.h"
#include "core/components/buff_panel/option_control.h"
#include "core/components/buff_panel/options_panel.h"
#include "core/state/build_inputs.h"
#include "core/state/panel_states.h"

class Chip;
class ExpansionTile;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class RebuildOnChange;

namespace buff_panel_widgets {

// A line of items that continues on the next line when too narrow, as the panel's rows do.
class FlowLayout : public QLayout {
  public:
    FlowLayout(QWidget* parent, int spacing, Qt::Alignment lineAlignment);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
    int spacing_;
    Qt::Alignment lineAlignment_;
};

// Where a control widget sends the user's action: the control's handler under the panel's buff
// update.
using ActionSink = std::function<void(const buff_panel::Control&, const buff_panel::UserAction&)>;

// One control drawn from its view. refresh() repaints only when the view changed (or when the
// language changed, as the views hold untranslated keys).
class ControlWidget : public QWidget {
    Q_OBJECT
  public:
    ControlWidget(const buff_panel::Control& control, ActionSink sink, QWidget* parent = nullptr);

    const buff_panel::Control& control() const { return control_; }
    // Shows the control's view for `state`; `retranslate` redraws the texts even when the view
    // is unchanged.
    void refresh(const GlobalState& state, bool retranslate);
    // The chips of a chip control or stack row, in order; empty for a field.
    const std::vector<Chip*>& chips() const { return chips_; }
    // The field's editor; null for chip controls.
    QLineEdit* lineEdit() const { return edit_; }
    // The field's caption shown over a non-empty text; null for chip controls.
    QLabel* caption() const { return caption_; }

  private:
    void buildChips(const buff_panel::ControlView& view);
    void showChips(const buff_panel::ControlView& view);
    void showField(const buff_panel::FieldView& view);
    void onEdited(const QString& text);
    // The controller's text replaced (by an edit's filter or a build record): show it.
    void showText(const std::string& text);

    const buff_panel::Control& control_;
    ActionSink sink_;
    std::optional<buff_panel::ControlView> view_;
    std::vector<Chip*> chips_;
    QLineEdit* edit_ = nullptr;
    QLabel* caption_ = nullptr;
};

// The rows of one block, each a wrapping line of its controls followed by its gap.
class BlockWidget : public QWidget {
    Q_OBJECT
  public:
    BlockWidget(const buff_panel::Block& block, const ActionSink& sink, QWidget* parent = nullptr);

    const buff_panel::Block& block() const { return block_; }
    void refresh(const GlobalState& state, bool retranslate);
    const std::vector<ControlWidget*>& controls() const { return controls_; }

  private:
    const buff_panel::Block& block_;
    std::vector<ControlWidget*> controls_;
};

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
    // tiles show those whose condition holds.
    void setWeaponBlocks(std::vector<buff_panel::Block> blocks);
    void setArtifactBlocks(std::vector<buff_panel::Block> blocks);
    // Places the character buff panel and the team buff panel in their places in the card.
    void setCharacterBuffs(QWidget* panel);
    void setTeamBuffs(QWidget* panel);

    // The widget of a card child (null for one the card has not built) and of a tile.
    ExpansionTile* tile(buff_panel::PanelChild child) const;
    QLabel* titleLabel() const { return title_; }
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
        std::vector<buff_panel_widgets::BlockWidget*> views;
        QVBoxLayout* host = nullptr;
    };

    void build();
    void fillBlockList(BlockList& list, std::vector<buff_panel::Block> blocks);
    void onAction(const buff_panel::Control& control, const buff_panel::UserAction& action);

    std::unique_ptr<RebuildOnChange> rebuildOnChange_;
    ChangeNotifier::ListenerId recordSteps_ = 0;
    buff_panel::TileExpansion expansion_;
    bool retranslate_ = false;
    int rebuilds_ = 0;

    QLabel* title_ = nullptr;
    QVBoxLayout* characterBuffsHost_ = nullptr;
    QVBoxLayout* teamBuffsHost_ = nullptr;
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
