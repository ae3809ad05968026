// The skill damage panel's stat bar rows (S): a label over one bar.
#pragma once

#include "app/panels/skill_damage_rows/row_widget.h"

namespace skill_damage_view {

// S: the label over one bar.
class StatBarRowWidget final : public RowWidget {
    Q_OBJECT
  public:
    StatBarRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);
    void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts, bool animate) override;
    bool fits(const skill_damage::EvaluatedRow& row) const override;
};

}  // namespace skill_damage_view
