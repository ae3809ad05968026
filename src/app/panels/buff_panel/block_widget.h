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
    // How the rows stand: each on a line of its own, or as the rows of one centred table whose
    // columns line up and whose fields share one caption size.
    enum class Arrangement { lines, table };

    BlockWidget(const buff_panel::Block& block, const ActionSink& sink, QWidget* parent = nullptr,
                Arrangement arrangement = Arrangement::lines);
    // The same for a block made for this widget alone: it lives exactly as long as the widget.
    BlockWidget(std::unique_ptr<const buff_panel::Block> block, const ActionSink& sink,
                QWidget* parent = nullptr);
    ~BlockWidget() override;

    const buff_panel::Block& block() const { return block_; }
    void refresh(const GlobalState& state, bool retranslate);
    const std::vector<ControlWidget*>& controls() const { return controls_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildLines(const ActionSink& sink);
    void buildTable(const ActionSink& sink);
    // Gives the fields of a table one caption size: the largest at which all their labels fit.
    void evenCaptions();
    // Gives every row of a table `width` wide the height of its tallest: where the column is too
    // narrow, some chips wrap their texts and the rest keep in step.
    void evenRows(int width);
    // In a block whose fields stand in columns: gives the chips of each column the width of the
    // widest and the fields that of the widest, and narrows the block's lines to the width of
    // its widest line, in the middle, so that centred lines and lines at the start begin alike.
    void alignColumns();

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
    // In a table, the row each control stands in (a table row has no line widget of its own).
    std::vector<const buff_panel::Row*> tableRows_;
    // Where the block's fields stand in columns, each control's row and its column (the pairs
    // of a row counted from 0).
    std::vector<const buff_panel::Row*> lineRows_;
    std::vector<int> columnOf_;
    QWidget* table_ = nullptr;
};

}  // namespace buff_panel_widgets
