// The skill damage panel: the current character's damage rows in four cards, drawn
// from the core model (components/skill_damage/skill_damage_model.h). The panel listens to the
// build, rebuilds once on the event-loop turn after a change, and keeps its widgets while the
// model keeps its keys: then only texts change and bars glide to their new widths. A model with
// other keys (another character, a row shown or hidden by a buff) is laid out anew.
#pragma once

#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/components/skill_damage/skill_damage_model.h"
#include "core/state/panel_states.h"

class AnimatedBar;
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

// The texts every row of one rebuild shares: the captions of the value line, translated once.
struct RowTexts {
    std::array<QString, 3> captions;  // "Non-Crit:", "Expectation:", "Crit:"
};

// One row of the panel: its lines in a strip that scrolls sideways when the row is wider than
// its card. Each kind of row (R, L and P damage rows, S stat bars, H value lines) fills the
// strip with its own lines; apply() puts a row's new values into the same widgets.
class RowWidget : public QScrollArea {
    Q_OBJECT
  public:
    ~RowWidget() override;

    const std::string& key() const { return key_; }
    skill_damage::RowKind kind() const { return kind_; }
    // The label line as shown (empty for a value line without one).
    QString labelText() const;
    QColor labelColor() const;
    // The row's bar line, or null for a row without one.
    AnimatedBar* bar() const { return bar_; }

    // Shows `row`'s texts, colours and widths in place; bars glide there from where they are,
    // unless `animate` is false (a row built for the first time jumps there).
    virtual void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts,
                       bool animate) = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    RowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent);

    QVBoxLayout* lines() const { return lines_; }
    QLabel* addLabelLine();
    AnimatedBar* addBarLine(int layers);
    void setLabel(const skill_damage::EvaluatedRow& row);
    // After the bar's layers are set: jumps them to their widths unless `animate`, and widens
    // the strip to the longest bar.
    void finishBar(bool animate);

  private:
    std::string key_;
    skill_damage::RowKind kind_;
    QWidget* content_;
    QVBoxLayout* lines_;
    QLabel* label_ = nullptr;
    AnimatedBar* bar_ = nullptr;
    std::vector<skill_damage::LabelText> labelPieces_;
};

// R, L and P: the label, the line "Non-Crit:v Expectation:v Crit:v" and three stacked bars (crit
// at the back, non-crit in front).
class DamageRowWidget final : public RowWidget {
    Q_OBJECT
  public:
    DamageRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);
    void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts, bool animate) override;

    // The three values as shown: non-crit, expectation, crit.
    QStringList valueTexts() const;
    QStringList captionTexts() const;
    QColor valueColor(int index) const;
    // The bar layer of a value (0 non-crit, 1 expectation, 2 crit).
    static int layerOf(int valueIndex) { return 2 - valueIndex; }

  private:
    std::array<QLabel*, 3> captions_{};
    std::array<QLabel*, 3> values_{};
    bool colored_ = false;
};

// S: the label over one bar.
class StatBarRowWidget final : public RowWidget {
    Q_OBJECT
  public:
    StatBarRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);
    void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts, bool animate) override;
};

// H: a text line (hidden when empty), an optional coloured value after its caption, an optional
// bar.
class ValueLineRowWidget final : public RowWidget {
    Q_OBJECT
  public:
    ValueLineRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);
    void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts, bool animate) override;

    // The value line as shown ("DMG:1234.5 × 2"), empty without one.
    QString valueLineText() const;
    QColor valueColor() const;

  private:
    QWidget* valueLine_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* suffix_ = nullptr;
};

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
    const std::vector<skill_damage_view::RowWidget*>& rowWidgets() const { return rows_; }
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
    QWidget* buildCard(const skill_damage::Card& card, const skill_damage_view::RowTexts& texts,
                       bool sameCharacter);
    skill_damage_view::RowWidget* buildRow(const skill_damage::EvaluatedRow& row,
                                           const skill_damage_view::RowTexts& texts,
                                           bool sameCharacter);
    QWidget* buildGap(const skill_damage::EvaluatedGap& gap);
    ExpansionTile* buildTile(const skill_damage::EvaluatedTile& tile,
                             const skill_damage_view::RowTexts& texts, bool sameCharacter);

    GlobalState& globalState_;
    SkillDamagePanelState state_;
    std::unique_ptr<RebuildOnChange> rebuildOnChange_;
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
    // Carried over a new layout of the same character: which tiles were open, and where each
    // row's bars stood, so that they glide on from there.
    std::unordered_map<std::string, bool> openTiles_;
    std::unordered_map<std::string, std::vector<double>> shownWidths_;
};
