// The skill damage panel's value lines (H): a text line, an optional value and an optional bar.
#pragma once

#include <QColor>
#include <QString>

#include "app/panels/skill_damage_rows/row_widget.h"

class QLabel;

namespace skill_damage_view {

// H: a text line (hidden when empty), an optional coloured value after its caption, an optional
// bar.
class ValueLineRowWidget final : public RowWidget {
    Q_OBJECT
  public:
    ValueLineRowWidget(const skill_damage::EvaluatedRow& row, QWidget* parent = nullptr);
    void apply(const skill_damage::EvaluatedRow& row, const RowTexts& texts, bool animate) override;
    bool fits(const skill_damage::EvaluatedRow& row) const override;

    // The value line as shown ("DMG:1234.5 × 2"), empty without one.
    QString valueLineText() const;
    QColor valueColor() const;

  private:
    QWidget* valueLine_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* suffix_ = nullptr;
};

}  // namespace skill_damage_view
