/*
 * Gives content a height-for-width size policy and posts layout requests to the QScrollArea
 * showing it.
 */
#include "app/widgets/growing_content.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QSizePolicy>

void letHeightFollowWidth(QWidget* content) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    content->setSizePolicy(policy);
}

void askScrollArea(QWidget* content) {
    QWidget* viewport = content->parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (area && area->widget() == content) {
        // Posted rather than sent, so the area lays out later, from the event loop.
        QCoreApplication::postEvent(area, new QEvent(QEvent::LayoutRequest));
    }
}
