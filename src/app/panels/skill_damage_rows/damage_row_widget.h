// The skill damage panel's damage rows (R, L and P): a label, the three values and their bars.
#pragma once

#include <QColor>
#include <QStringList>
#include <array>

#include "app/panels/skill_damage_rows/row_widget.h"

class QLabel;

namespace skill_damage_view {

// R, L and P: the label, the line "Non-Crit:v Expectation:v Crit:v" and three stacked bars (crit
// at the back, non-crit in front).
class DamageRowWidget final : public RowWidget {
    Q_OBJECT
  public:
    DamageRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);
    void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts, bool animate) override;
    bool fits(const skill_damage::EvaluatedRow& row) const override;

    // The three values as shown: non-crit, expectation, crit.
    QStringList valueTexts() const;
    QStringList captionTexts() const;
    QColor valueColor(int index) const;
    // The bar layer of a value (0 non-crit, 1 expectation, 2 crit).
    static int layerOf(int valueIndex) { return 2 - valueIndex; }

  private:
    std::array<QLabel*, 3> captions_{};
    std::array<QLabel*, 3> values_{};
    bool colored_ = false;
};

}  // namespace skill_damage_view
