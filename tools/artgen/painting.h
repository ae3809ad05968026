// Drawing of every kind of picture the program shows.
#pragma once

#include <QImage>

#include "catalog.h"

namespace artgen {

// Picks the font family used for all text (Noto Sans CJK, else DejaVu Sans, else the default).
// Needs a QGuiApplication.
void chooseFont();

// The drawing for `job`, in ARGB32 premultiplied form.
QImage paint(const ImageJob& job);

}  // namespace artgen
