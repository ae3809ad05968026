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
    // Takes other ends or divisions, without reporting; the handle is placed anew by showValue.
    void setStops(editor::SliderRange range);
    // A text the bubble shows whatever the position; empty brings back the position's number.
    void setBubbleText(const QString& text);
    // Rests the handle where `value` lies (between stops for a value that is none, at the
    // nearest end for one outside the range) without reporting.
    void showValue(double value);
    // The number the slider shows with the handle at `position`, as the bubble shows it.
    QString valueText(int position) const;
    // The number the slider shows with the handle at `position`: the value showValue gave where
    // the handle rests for it, else the whole number the build would store with the handle
    // moved there.
    double shownAt(int position) const;

  signals:
    // A stepped slider arrived at stop `stop` through the user.
    void stopChosen(int stop);
    // A continuous slider arrived at `position` hundredths above its minimum through the user.
    void positionChosen(int position);

  private:
    void onValueChanged(int position);
    void applyRange();

    editor::SliderRange range_;
    bool showing_ = false;
    // The value showValue last rested the handle for and where, until the user moves it: a
    // value that no stop stores (a level read from a record), or one that several stops store,
    // rests between stops, where the nearest stop stores another.
    double restValue_ = 0;
    int restPosition_ = -1;
    QString bubbleText_;
};
