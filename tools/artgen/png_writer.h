// Small PNG files: reduce a drawing to an 8-bit palette when that keeps it faithful.
#pragma once

#include <QByteArray>
#include <QImage>

namespace artgen {

struct EncodedImage {
    QByteArray png;
    bool indexed = false;
    double psnr = 0;  // of the palette image against the drawing (dB); 0 when kept in full colour
};

// Builds a palette of at most `maxColors` entries (median cut followed by a few k-means rounds,
// alpha-aware) and maps every pixel to its nearest entry. Deterministic for a given image.
QImage toIndexed(const QImage& image, int maxColors, double* psnr = nullptr);

// PNG bytes of `image`: the palette form when its PSNR reaches `minPsnr`, else full colour.
EncodedImage encodePng(const QImage& image, int maxColors = 256, double minPsnr = 36.0);

}  // namespace artgen
