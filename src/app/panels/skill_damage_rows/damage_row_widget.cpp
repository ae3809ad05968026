#include "app/panels/skill_damage_rows/damage_row_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/animated_bar.h"

namespace skill_damage_view {

namespace {

using skill_damage::EvaluatedRow;

// The label, the captions and the crit value are set tighter than the toolkit's default line.
constexpr double kTightLineHeight = 1.1;

// The six texts of a value line sit side by side with nothing between them: the captions end in
// their colon and carry the separation.
QHBoxLayout* makeLine(QVBoxLayout* lines) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    lines->addLayout(line);
    return line;
}

}  // namespace

DamageRowWidget::DamageRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    setLineHeight(addLabelLine(), kTightLineHeight);
    QHBoxLayout* line = makeLine(lines());
    for (int i = 0; i < 3; ++i) {
        captions_[i] = makeText(widget());
        captions_[i]->setObjectName(QStringLiteral("caption%1").arg(i));
        values_[i] = makeText(widget());
        values_[i]->setObjectName(QStringLiteral("value%1").arg(i));
        setLineHeight(captions_[i], kTightLineHeight);
        line->addWidget(captions_[i]);
        line->addWidget(values_[i]);
    }
    setLineHeight(values_[2], kTightLineHeight);
    line->addStretch(1);
    addBarLine(3);
}

bool DamageRowWidget::fits(const EvaluatedRow& row) const {
    // A row without damage leaves the values alone: only a new widget shows them empty.
    const bool damageKind = row.kind == skill_damage::RowKind::single ||
                            row.kind == skill_damage::RowKind::summed ||
                            row.kind == skill_damage::RowKind::precomputed;
    return damageKind && row.damage.has_value();
}

void DamageRowWidget::apply(const EvaluatedRow& row, const RowTexts& texts, bool animate) {
    setLabel(row);
    if (!row.damage) return;
    const skill_damage::EvaluatedDamage& damage = *row.damage;
    for (int i = 0; i < 3; ++i) {
        setTextIfChanged(captions_[i], texts.captions[i]);
        setTextIfChanged(values_[i], QString::fromStdString(damage.texts[i]));
        const QColor color = damage.colours ? colorOf((*damage.colours)[i]) : QColor();
        colored_ = damage.colours.has_value();
        setTextColor(values_[i], color);
        // Crit at the back, expectation over it, non-crit in front.
        bar()->setLayer(layerOf(i), color, damage.barWidths[i]);
    }
    finishBar(animate);
}

QStringList DamageRowWidget::valueTexts() const {
    return {values_[0]->text(), values_[1]->text(), values_[2]->text()};
}

QStringList DamageRowWidget::captionTexts() const {
    return {captions_[0]->text(), captions_[1]->text(), captions_[2]->text()};
}

QColor DamageRowWidget::valueColor(int index) const {
    // The value of a row without an element colour has the plain text colour.
    return colored_ ? textColor(values_.at(index)) : QColor();
}

}  // namespace skill_damage_view
