// The attribute panel: the breakdown panels, the enemy's resistances with the enemy type, the
// enemy level and DEF reduction, and the options panel, in one scrolling column.
#pragma once

#include "app/widgets/panel_binding.h"

#include <memory>

#include <QColor>
#include <QWidget>
#include <array>

#include "core/state/change_notifier.h"
#include "core/state/panel_states.h"

class EditorSlider;
class GlobalState;
class PanelSlot;
class QComboBox;
class QLabel;

// The places of the column that other panels fill, in column order around the two enemy boxes.
enum class AttributeSection { basic, critical, damagePlus, reaction, options };

class AttributePanel : public QWidget, public AttributePanelState {
    Q_OBJECT
  public:
    explicit AttributePanel(QWidget* parent = nullptr);
    AttributePanel(GlobalState& state, QWidget* parent);
    ~AttributePanel() override;

    // Puts `panel` into the section in place of what is there.
    void setSection(AttributeSection section, QWidget* panel);
    PanelSlot* section(AttributeSection section) const;

    QComboBox* enemyCombo() const { return enemyCombo_; }
    // The value label of resistance column `index` (physical, pyro, ... geo).
    QLabel* resistanceValue(int index) const { return resistanceValues_.at(std::size_t(index)); }
    // The element-coloured name of resistance column `index`, and the colour it is shown in.
    QLabel* resistanceLabel(int index) const { return resistanceLabels_.at(std::size_t(index)); }
    QColor resistanceLabelColor(int index) const { return shownColors_.at(std::size_t(index)); }
    // What the resistance columns stand on: their white box over the panel's background.
    QColor resistanceBackground() const;
    QLabel* enemyLevelLabel() const { return levelLabel_; }
    QLabel* enemyDefenceLabel() const { return defenceLabel_; }
    EditorSlider* enemyLevelSlider() const { return levelSlider_; }
    EditorSlider* enemyDefenceSlider() const { return defenceSlider_; }

  public slots:
    void rebuild();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Colours the column names in their element's hue, dark enough to read on their box.
    void colourResistanceLabels();

    GlobalState& state_;
    std::unique_ptr<PanelBinding> binding_;
    std::array<PanelSlot*, 5> sections_{};
    QLabel* resistanceTitle_;
    QLabel* enemyTypeLabel_;
    QComboBox* enemyCombo_;
    std::array<QLabel*, 8> resistanceLabels_{};
    std::array<QLabel*, 8> resistanceValues_{};
    std::array<QColor, 8> swatches_{};
    std::array<QColor, 8> shownColors_{};
    QLabel* defenceTitle_;
    QLabel* levelLabel_;
    QLabel* defenceLabel_;
    EditorSlider* levelSlider_;
    EditorSlider* defenceSlider_;
};
