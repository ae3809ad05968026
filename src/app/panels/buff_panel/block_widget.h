// One block of the options panel: the rows of its control table.
#pragma once

#include <QWidget>
#include <vector>

#include "app/panels/buff_panel/control_widget.h"
#include "core/components/buff_panel/option_control.h"

class GlobalState;

namespace buff_panel_widgets {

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
