#include "app/panels/skill_damage_rows/stat_bar_row_widget.h"

#include "app/widgets/animated_bar.h"

namespace skill_damage_view {

using skill_damage::EvaluatedRow;

StatBarRowWidget::StatBarRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    addLabelLine();
    addBarLine(1);
}

bool StatBarRowWidget::fits(const EvaluatedRow& row) const {
    // A row without a bar leaves the bar alone: only a new widget shows it empty.
    return row.kind == skill_damage::RowKind::statBar && row.bar.has_value();
}

void StatBarRowWidget::apply(const EvaluatedRow& row, const RowTexts&, bool animate) {
    setLabel(row);
    if (row.bar) bar()->setLayer(0, colorOf(row.bar->colour), row.bar->width);
    finishBar(animate);
}

}  // namespace skill_damage_view
