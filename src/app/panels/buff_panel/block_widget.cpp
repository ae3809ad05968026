#include "app/panels/buff_panel/block_widget.h"

#include <QVBoxLayout>

#include "app/widgets/flow_layout.h"

using buff_panel::Block;
using buff_panel::Control;

namespace buff_panel_widgets {

namespace {

// A block's row alignment as the line alignment of its flow.
Qt::Alignment lineAlignment(buff_panel::RowAlign align) {
    return align == buff_panel::RowAlign::center ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

BlockWidget::BlockWidget(const Block& block, const ActionSink& sink, QWidget* parent)
    : QWidget(parent), block_(block) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const buff_panel::Row& row : block.rows) {
        auto* line = new QWidget(this);
        auto* flow = new FlowLayout(line, kGap, lineAlignment(row.align));
        for (const Control& control : row.controls) {
            auto* widget = new ControlWidget(control, sink, line);
            flow->addWidget(widget);
            controls_.push_back(widget);
        }
        column->addWidget(line);
        if (row.gapAfter > 0) column->addSpacing(row.gapAfter);
    }
}

void BlockWidget::refresh(const GlobalState& state, bool retranslate) {
    for (ControlWidget* widget : controls_) {
        const bool shown = buff_panel::isShown(widget->control(), state);
        if (shown) widget->refresh(state, retranslate);
        if (widget->isVisibleTo(this) != shown) widget->setVisible(shown);
    }
}

}  // namespace buff_panel_widgets
