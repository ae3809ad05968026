// The sub-stat dialog of one artifact piece: ten rows with a switch, two arrows and a slider.
#pragma once

#include <memory>
#include <vector>

#include "app/widgets/backdrop_dialog.h"
#include "core/game/artifact.h"

class GlobalState;
class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;
class RebuildOnChange;

class SubStatDialog : public BackdropDialog {
    Q_OBJECT
  public:
    SubStatDialog(GlobalState& state, ArtifactType type, QWidget* parent = nullptr);
    ~SubStatDialog() override;

    struct Row {
        ArtifactAttr attr;
        QCheckBox* check;
        QToolButton* left;
        QLabel* text;
        QToolButton* right;
        QSlider* slider;
    };
    const std::vector<Row>& rows() const { return rows_; }
    ArtifactType type() const { return type_; }

  public slots:
    // Shows the piece as it is now.
    void refresh();

  private:
    GlobalState& state_;
    ArtifactType type_;
    std::vector<Row> rows_;
    std::unique_ptr<RebuildOnChange> refreshOnChange_;
    bool refreshing_ = false;
};
