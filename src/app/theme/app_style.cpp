#include "app/theme/app_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // In one call for the whole slider, Fusion draws the tick marks in the highlight's colour
    // when it had to draw the groove afresh, and in the outline's grey when it drew a groove
    // kept in Qt's pixmap cache: a slider showed blue marks on its first paint under a new
    // palette and grey ones on every later paint. The program keeps no pixmaps there (see the
    // start-up binding step), so each part is drawn in a call of its own, in Fusion's order,
    // and the marks always show the grey they used to settle on.
    QStyleOptionSlider part(*slider);
    for (const SubControl sub : {SC_SliderGroove, SC_SliderTickmarks, SC_SliderHandle}) {
        if (!(slider->subControls & sub)) continue;
        part.subControls = sub;
        painter->save();
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
        painter->restore();
    }
}
