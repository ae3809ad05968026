// The editor's slider: stepped sliders move from stop to stop and report the stop; continuous
// ones report their position in hundredths above the minimum. Positions set by the panel to show
// the build never report back.
#pragma once

#include <QSlider>

#include "core/components/editor/slider_stops.h"

class EditorSlider : public QSlider {
    Q_OBJECT
  public:
    EditorSlider(editor::SliderRange range, QWidget* parent = nullptr);

    const editor::SliderRange& range() const { return range_; }
    // Rests the handle where `value` lies (between stops for a value that is none, at the
    // nearest end for one outside the range) without reporting.
    void showValue(double value);
    // The number the build would store with the handle at `position`, as the bubble shows it.
    QString valueText(int position) const;

  signals:
    // A stepped slider arrived at stop `stop` through the user.
    void stopChosen(int stop);
    // A continuous slider arrived at `position` hundredths above its minimum through the user.
    void positionChosen(int position);

  private:
    void onValueChanged(int position);

    editor::SliderRange range_;
    bool showing_ = false;
};
