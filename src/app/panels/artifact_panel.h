// The artifact panel: the two set slots with their selection dialogs and the five pieces with
// main stat, star, level and sub-stat summary.
#pragma once

#include "app/widgets/panel_binding.h"

#include <memory>

#include <QWidget>
#include <array>
#include <string>

#include "core/components/editor/editor_models.h"
#include "core/game/artifact.h"
#include "core/state/change_notifier.h"
#include "core/state/panel_states.h"

class ArtifactSetDialog;
class EditorSlider;
class GlobalState;
class FitBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class SubStatDialog;

class ArtifactPanel : public QWidget, public ArtifactPanelState {
    Q_OBJECT
  public:
    explicit ArtifactPanel(QWidget* parent = nullptr);
    ArtifactPanel(GlobalState& state, QWidget* parent);
    ~ArtifactPanel() override;

    struct PieceRow {
        ArtifactType type;
        QWidget* left;  // icon, label and main stat
        QLabel* label;
        QLabel* fixedMain;     // pieces with one main option
        QComboBox* mainCombo;  // the others
        QLabel* starLabel;
        EditorSlider* starSlider;
        QLabel* levelLabel;
        EditorSlider* levelSlider;
        QPushButton* summary;
        QGridLayout* grid = nullptr;  // the row's parts
        FitBox* box = nullptr;        // what scales the row to the column's width
    };
    const PieceRow& piece(ArtifactType type) const { return pieces_.at(std::size_t(type)); }
    // Whether the sub-stat cards stand under their rows: where the column is too narrow for a
    // row on one line without drawing its texts below 11 px.
    bool summariesStacked() const { return stacked_; }
    QToolButton* setButton(editor::SetSlot slot) const;
    // The image path each slot shows now.
    const std::string& shownSetImage(editor::SetSlot slot) const;

    ArtifactSetDialog* openSetDialog(editor::SetSlot slot);
    SubStatDialog* openSubStatDialog(ArtifactType type);

  public slots:
    void rebuild();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Puts every row's sub-stat card beside or under the rest of its row.
    void stackSummaries(bool stacked);
    bool stacked_ = false;
    // The left part's width at full size.
    int leftWidth_ = 140;
    // Makes a summary card wide and tall enough at full scale for every line of its text.
    void fitSummaryHeight(QPushButton* summary);
    // Breaks a summary card's text into lines that fit the card as it is drawn now.
    void rewrapSummary(QPushButton* summary);

    GlobalState& state_;
    std::unique_ptr<PanelBinding> binding_;
    std::array<QToolButton*, 2> setButtons_{};
    std::array<std::string, 2> shownSetImages_;
    std::array<PieceRow, 5> pieces_{};
};
