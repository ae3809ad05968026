// The weapon panel: the selected weapon's image (tap to choose another), level and refinement.
#pragma once

#include "app/widgets/panel_binding.h"

#include <memory>

#include <QPointer>
#include <QWidget>
#include <string>

#include "core/state/change_notifier.h"
#include "core/state/panel_states.h"

class EditorSlider;
class GlobalState;
class QLabel;
class QPushButton;
class WeaponDialog;

class WeaponPanel : public QWidget, public WeaponPanelState {
    Q_OBJECT
  public:
    explicit WeaponPanel(QWidget* parent = nullptr);
    WeaponPanel(GlobalState& state, QWidget* parent);
    ~WeaponPanel() override;

    QPushButton* imageButton() const { return image_; }
    // The image path shown now.
    const std::string& shownImage() const { return shownImage_; }
    EditorSlider* levelSlider() const { return levelSlider_; }
    EditorSlider* refinementSlider() const { return refinementSlider_; }
    QLabel* levelLabel() const { return levelLabel_; }
    QLabel* refinementLabel() const { return refinementLabel_; }

    // Opens the selection dialog over the window; the dialog deletes itself when closed.
    WeaponDialog* openWeaponDialog();

  public slots:
    void rebuild();

  private:
    GlobalState& state_;
    std::unique_ptr<PanelBinding> binding_;
    std::string shownImage_;
    QPushButton* image_;
    QLabel* levelLabel_;
    QLabel* refinementLabel_;
    EditorSlider* levelSlider_;
    EditorSlider* refinementSlider_;
};
