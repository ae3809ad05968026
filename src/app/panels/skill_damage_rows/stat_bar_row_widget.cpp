#include "app/panels/skill_damage_rows/stat_bar_row_widget.h"

#include "app/widgets/animated_bar.h"

namespace skill_damage_view {

using skill_damage::EvaluatedRow;

StatBarRowWidget::StatBarRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    addLabelLine();
    addBarLine(1);
}

void StatBarRowWidget::apply(const EvaluatedRow& row, const RowTexts&, bool animate) {
    setLabel(row);
    if (row.bar) bar()->setLayer(0, colorOf(row.bar->colour), row.bar->width);
    finishBar(animate);
}

}  // namespace skill_damage_view
