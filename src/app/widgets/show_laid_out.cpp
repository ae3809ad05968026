#include "app/widgets/show_laid_out.h"

#include <QWidget>

void showLaidOutNow(QWidget* root) {
    if (!root->isVisible()) return;
    // Parents come before their children, and a parent shown brings its children with it.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() || widget->isWindow() || !widget->testAttribute(Qt::WA_LaidOut)) {
            continue;
        }
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        const QWidget* parent = widget->parentWidget();
        if (parent && parent->isVisible()) widget->setVisible(true);
    }
}
