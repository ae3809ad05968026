// Drawing of every kind of picture the program shows.
#pragma once

#include <QImage>

#include "catalog.h"

namespace artgen {

// Picks the font family used for all text (Noto Sans CJK, else DejaVu Sans, else the default).
// Needs a QGuiApplication.
void chooseFont();

// The look of an artifact set badge: a background hue and one of kEmblemShapes symbols.
struct SetEmblem {
    QRgb hue = 0;
    int shape = 0;
};
inline constexpr int kEmblemShapes = 7;

// The badge look of the set at `place` in the set picker. Neighbouring places differ in both hue
// and shape, and no two of the first 84 places look alike.
SetEmblem setEmblem(int place);

// The drawing for `job`, in ARGB32 premultiplied form.
QImage paint(const ImageJob& job);

}  // namespace artgen
