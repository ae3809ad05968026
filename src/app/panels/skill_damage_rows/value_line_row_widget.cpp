/*
 * Builds a text row whose optional value and bar are chosen once, from the row given to the
 * constructor. Later rows only refill those widgets, so fits() has to accept a row before apply()
 * can show all of it.
 */
#include "app/panels/skill_damage_rows/value_line_row_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/animated_bar.h"

namespace skill_damage_view {

using skill_damage::EvaluatedRow;

ValueLineRowWidget::ValueLineRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    addLabelLine();
    if (row.valueText) {
        valueLine_ = new QWidget(widget());
        auto* line = new QHBoxLayout(valueLine_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        caption_ = makeText(valueLine_);
        value_ = makeText(valueLine_);
        value_->setObjectName(QStringLiteral("value"));
        line->addWidget(caption_);
        line->addWidget(value_);
        line->addStretch(1);
        lines()->addWidget(valueLine_);
    }
    if (row.bar) addBarLine(1);
}

// Both optional parts must match in presence, not in content. A widget built with a value and no
// bar refuses a row that has both, since apply() creates nothing and the bar would be lost.
bool ValueLineRowWidget::fits(const EvaluatedRow& row) const {
    return row.kind == skill_damage::RowKind::valueLine &&
           (valueLine_ != nullptr) == row.valueText.has_value() &&
           (bar() != nullptr) == row.bar.has_value();
}

void ValueLineRowWidget::apply(const EvaluatedRow& row, const RowTexts&, bool animate) {
    setLabel(row);
    if (valueLine_) {
        valueLine_->setVisible(row.valueText.has_value());
        if (row.valueText) {
            setTextIfChanged(caption_, skill_damage_view::labelText(row.valueText->caption));
            // Value and suffix share one label, so they take one colour and are selected together.
            setTextIfChanged(value_,
                             QString::fromStdString(row.valueText->text + row.valueText->suffix));
            setTextColor(value_, colorOf(row.valueText->colour));
        }
    }
    if (bar()) {
        bar()->setVisible(row.bar.has_value());
        if (row.bar) bar()->setLayer(0, colorOf(row.bar->colour), row.bar->width);
    }
    finishBar(animate);
}

QString ValueLineRowWidget::valueLineText() const {
    // isHidden() reports only an explicit hide, so the text is also returned before the window is
    // first shown.
    if (!valueLine_ || valueLine_->isHidden()) return {};
    return caption_->text() + value_->text();
}

QColor ValueLineRowWidget::valueColor() const {
    return value_ ? textColor(value_) : QColor();
}

}  // namespace skill_damage_view
