// The program's widget style: Fusion, with its sliders drawn the same on every paint.
#pragma once

#include <QProxyStyle>

class AppStyle : public QProxyStyle {
    Q_OBJECT
  public:
    // Fusion underneath, owned by this style.
    AppStyle();

    // A slider is drawn part by part (groove, tick marks, handle), so that its tick marks take
    // the same colour whether or not Qt's pixmap cache held the groove; every other control is
    // Fusion's.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
