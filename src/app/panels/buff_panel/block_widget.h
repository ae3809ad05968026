// One block of the options panel: the rows of its control table.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "app/panels/buff_panel/control_widget.h"
#include "core/components/buff_panel/option_control.h"

class GlobalState;

namespace buff_panel_widgets {

// The rows of one block, each a wrapping line of its controls (or one line that scales down to
// fit) followed by its gap; a row shows while its condition holds.
class BlockWidget : public QWidget {
    Q_OBJECT
  public:
    BlockWidget(const buff_panel::Block& block, const ActionSink& sink, QWidget* parent = nullptr);
    // The same for a block made for this widget alone: it lives exactly as long as the widget.
    BlockWidget(std::unique_ptr<const buff_panel::Block> block, const ActionSink& sink,
                QWidget* parent = nullptr);
    ~BlockWidget() override;

    const buff_panel::Block& block() const { return block_; }
    void refresh(const GlobalState& state, bool retranslate);
    const std::vector<ControlWidget*>& controls() const { return controls_; }

  private:
    // A row's line of controls (none for a row that is only a gap) and its gap (none without).
    struct RowWidgets {
        const buff_panel::Row* row;
        QWidget* line;
        QWidget* gap;
    };

    std::unique_ptr<const buff_panel::Block> owned_;
    const buff_panel::Block& block_;
    std::vector<ControlWidget*> controls_;
    std::vector<RowWidgets> rows_;
};

}  // namespace buff_panel_widgets
