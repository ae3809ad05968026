// The skill damage panel: the current character's damage rows in four cards, drawn
// from the core model (components/skill_damage/skill_damage_model.h). The panel listens to the
// build, rebuilds once on the event-loop turn after a change, and keeps its widgets while the
// model keeps its keys: then only texts change and bars glide to their new widths. A model with
// other keys (another character, a row shown or hidden by a buff) is laid out anew. A row scrolled
// sideways stays where the player left it while the build on screen changes; it starts at its left
// edge again for another character, another build taking this one's place, or another width.
#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/components/skill_damage/skill_damage_model.h"
#include "core/state/change_notifier.h"
#include "core/state/panel_states.h"

class Card;
class ExpansionTile;
class GlobalState;
class QLabel;
class QVBoxLayout;
class RebuildOnChange;
class SkillDamagePanel;

// The state the panel is known by under global_state::skillDamageKey() while it is shown.
class SkillDamagePanelState final : public SkillDamageState {
  public:
    SkillDamagePanelState(SkillDamagePanel& panel, GlobalState& state)
        : globalState(state), panel_(panel) {}

    SkillDamagePanel& panel() const { return panel_; }

    // The build the panel shows; the rows read its display scale and weapon from it.
    GlobalState& globalState;

  private:
    SkillDamagePanel& panel_;
};

namespace skill_damage_view {

class RowWidget;
struct RowTexts;
struct SpareWidgets;

// The widget of a row of `row`'s kind.
RowWidget* makeRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);

}  // namespace skill_damage_view

class SkillDamagePanel : public QWidget {
    Q_OBJECT
  public:
    // The panel over `state` (the program's build by default); it builds its cards at once and
    // then once after every run of changes of the build. Its size hint is its whole content:
    // the main frame holds it to the panel height only in windows wider than 1200.
    explicit SkillDamagePanel(QWidget* parent = nullptr);
    explicit SkillDamagePanel(GlobalState& state, QWidget* parent = nullptr);
    ~SkillDamagePanel() override;

    SkillDamagePanelState& state() { return state_; }

    // What is shown: the model of the last rebuild, and the widgets of its cards, rows and
    // tiles by their keys (null for a key not shown).
    const skill_damage::SkillDamageModel& model() const { return model_; }
    Card* cardWidget(const std::string& key) const;
    QString headingText(const std::string& cardKey) const;
    skill_damage_view::RowWidget* rowWidget(const std::string& key) const;
    ExpansionTile* tileWidget(const std::string& key) const;
    QWidget* gapWidget(const std::string& key) const;
    // Every row widget in the order of the model.
    const std::vector<skill_damage_view::RowWidget*>& rowWidgets() const;
    QScrollArea* scrollArea() const { return scroll_; }

    // How often the panel was laid out anew, and how often it rebuilt at all.
    int structureBuilds() const { return structureBuilds_; }
    int rebuilds() const { return rebuilds_; }
    // Whether a rebuild waits for the next event-loop turn.
    bool rebuildPending() const;

    QSize sizeHint() const override;

  public slots:
    // Builds the cards from the current build now (the main frame calls it on a change of
    // language or window; the panel itself after every change of the build).
    void rebuild();

  signals:
    void rebuilt();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateInPlace(const skill_damage_view::RowTexts& texts);
    void layOut(const skill_damage_view::RowTexts& texts, bool sameCharacter);
    // The builders make each widget inside the widget it goes into: the panel's sheet styles
    // it once there, where a tree built apart would be styled again as a whole when put in.
    // A new layout takes over the widgets of the last one where they fit (`reused`, `spare`),
    // in the containers they stand in: made anew and styled, they cost most of a switch.
    QWidget* buildCard(const skill_damage::Card& card, const skill_damage_view::RowTexts& texts,
                       bool sameCharacter, Card* reused);
    skill_damage_view::RowWidget* buildRow(const skill_damage::EvaluatedRow& row,
                                           const skill_damage_view::RowTexts& texts,
                                           bool sameCharacter, QWidget* parent,
                                           skill_damage_view::SpareWidgets* spare = nullptr);
    QWidget* buildGap(const skill_damage::EvaluatedGap& gap, QWidget* parent,
                      skill_damage_view::SpareWidgets* spare = nullptr);
    ExpansionTile* buildTile(const skill_damage::EvaluatedTile& tile,
                             const skill_damage_view::RowTexts& texts, bool sameCharacter,
                             QWidget* parent, skill_damage_view::SpareWidgets* spare = nullptr);
    void buildTileChildren(const skill_damage::EvaluatedTile& tile, ExpansionTile* widget,
                           const skill_damage_view::RowTexts& texts, bool sameCharacter,
                           skill_damage_view::SpareWidgets* spare = nullptr);
    // Builds the children of the tile `onlyKey`, or of every tile, that started closed and has
    // none yet, and puts rows_ back in model order. Opening a tile builds its own; asking for a
    // row, a gap or the rows builds them all.
    void buildUnbuiltTiles(const std::string* onlyKey);
    void buildUnbuiltTiles() const;

    GlobalState& globalState_;
    SkillDamagePanelState state_;
    std::unique_ptr<RebuildOnChange> rebuildOnChange_;
    ChangeNotifier::ListenerId replaced_ = 0;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;

    skill_damage::SkillDamageModel model_;
    std::vector<std::string> keys_;
    std::string character_;
    QString language_;
    bool built_ = false;
    int structureBuilds_ = 0;
    int rebuilds_ = 0;

    // The widgets of the current layout, in model order and by key.
    std::vector<QWidget*> cards_;
    std::vector<QLabel*> headings_;
    std::vector<skill_damage_view::RowWidget*> rows_;
    std::vector<QWidget*> gaps_;
    std::unordered_map<std::string, skill_damage_view::RowWidget*> rowsByKey_;
    std::unordered_map<std::string, ExpansionTile*> tilesByKey_;
    std::unordered_map<std::string, QWidget*> gapsByKey_;
    std::unordered_map<std::string, Card*> cardsByKey_;
    // The tiles that started closed and whose rows are not built yet: most are never opened.
    std::unordered_set<std::string> unbuiltTiles_;
    // Carried over a new layout of the same character: which tiles were open, and where each
    // row's bars stood, so that they glide on from there.
    std::unordered_map<std::string, bool> openTiles_;
    std::unordered_map<std::string, std::vector<double>> shownWidths_;
};
