/*
 * Turns an image into PNG bytes, as a palette image when that loses little and in full colour
 * otherwise. The palette conversion counts the distinct colours, keeps them as they are if they
 * fit, and otherwise derives a palette by median cut and a few k-means rounds. Each distinct
 * colour is then matched to its nearest stored entry, which yields both the pixel indices and the
 * PSNR that decides between the two encodings. Colours are compared in premultiplied form
 * throughout, while the histogram keys and the colour table hold plain ARGB.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include <QBuffer>
#include <QImageWriter>

namespace artgen {
namespace {

// A colour in premultiplied form, the space in which distances are measured, so that
// nearly transparent pixels of any hue count as close to each other.
struct Sample {
    std::array<double, 4> c{};  // premultiplied r, g, b and alpha, 0..255
    double weight = 0;          // number of pixels
};

// Red 255 at alpha 51 becomes (51, 0, 0, 51), so the fainter a pixel is, the less its hue adds to
// a distance.
Sample sampleOf(QRgb rgb, double weight) {
    const double a = qAlpha(rgb);
    return {{qRed(rgb) * a / 255.0, qGreen(rgb) * a / 255.0, qBlue(rgb) * a / 255.0, a}, weight};
}

double distance2(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

// Reverses sampleOf, rounding alpha first and dividing by the rounded value. That can overshoot:
// 100.4 in both red and alpha gives alpha 100 and red 256, hence the clamp.
QRgb toRgb(const std::array<double, 4>& c) {
    const int a = std::clamp(static_cast<int>(std::lround(c[3])), 0, 255);
    if (a == 0) return qRgba(0, 0, 0, 0);
    auto channel = [&](double v) {
        return std::clamp(static_cast<int>(std::lround(v * 255.0 / a)), 0, 255);
    };
    return qRgba(channel(c[0]), channel(c[1]), channel(c[2]), a);
}

struct Box {
    size_t begin = 0, end = 0;  // range of samples
    double error = 0;           // weighted squared error around the mean
    int axis = 0;               // channel of largest spread
};

// Needs a non-empty range, since it divides by the total weight. The error is a sum, not an
// average, so boxes covering many pixels get split earlier: values 0 and 8 with weights 3 and 1
// have mean 2 and error 3*4 + 1*36 = 48.
Box measure(std::vector<Sample>& samples, size_t begin, size_t end) {
    Box box{begin, end, 0, 0};
    std::array<double, 4> mean{};
    double weight = 0;
    for (size_t i = begin; i < end; ++i) {
        for (int k = 0; k < 4; ++k) mean[k] += samples[i].c[k] * samples[i].weight;
        weight += samples[i].weight;
    }
    for (double& m : mean) m /= weight;
    std::array<double, 4> spread{};
    for (size_t i = begin; i < end; ++i) {
        for (int k = 0; k < 4; ++k) {
            double d = samples[i].c[k] - mean[k];
            spread[k] += d * d * samples[i].weight;
        }
    }
    for (int k = 0; k < 4; ++k) {
        box.error += spread[k];
        if (spread[k] > spread[box.axis]) box.axis = k;
    }
    return box;
}

}  // namespace

// Indices are stored as bytes, so maxColors must not exceed 256. psnr may be null.
QImage toIndexed(const QImage& image, int maxColors, double* psnr) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();

    // Histogram of the distinct colours; every fully transparent pixel is the same colour.
    std::unordered_map<QRgb, uint32_t> counts;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) ++counts[qAlpha(line[x]) == 0 ? 0u : line[x]];
    }
    std::vector<std::pair<QRgb, uint32_t>> colours(counts.begin(), counts.end());
    // Hash map order is unspecified, so sorting makes the palette repeatable. It also puts the
    // clear colour, key 0, at the front, where the next check looks for it.
    std::sort(colours.begin(), colours.end());

    std::vector<std::array<double, 4>> palette;
    const bool hasClear = !colours.empty() && colours.front().first == 0;
    if (static_cast<int>(colours.size()) <= maxColors) {
        for (const auto& [rgb, count] : colours) palette.push_back(sampleOf(rgb, count).c);
    } else {
        // Median cut over the visible colours; the clear colour keeps an entry of its own.
        std::vector<Sample> samples;
        for (const auto& [rgb, count] : colours)
            if (rgb != 0) samples.push_back(sampleOf(rgb, count));
        const int budget = maxColors - (hasClear ? 1 : 0);
        std::vector<Box> boxes{measure(samples, 0, samples.size())};
        while (static_cast<int>(boxes.size()) < budget) {
            auto worst =
                std::max_element(boxes.begin(), boxes.end(),
                                 [](const Box& a, const Box& b) { return a.error < b.error; });
            // A single-colour box can't be split, and if the largest error is zero, no box would
            // gain from a split.
            if (worst->error <= 0 || worst->end - worst->begin < 2) break;
            // Copied because *worst is overwritten below while the old end is still needed.
            Box box = *worst;
            const int axis = box.axis;
            // Only this box's own range is reordered, so the ranges held by the other boxes stay
            // valid.
            std::stable_sort(
                samples.begin() + box.begin, samples.begin() + box.end,
                [axis](const Sample& a, const Sample& b) { return a.c[axis] < b.c[axis]; });
            double total = 0;
            for (size_t i = box.begin; i < box.end; ++i) total += samples[i].weight;
            double running = 0;
            // Cuts where half the pixels are reached, leaving at least one sample on each side.
            // Weights 5, 1, 1 cut after the first sample; weights 1, 1, 5 never reach 3.5 within
            // the loop and cut before the last.
            size_t cut = box.begin + 1;
            for (size_t i = box.begin; i < box.end - 1; ++i) {
                running += samples[i].weight;
                cut = i + 1;
                if (running >= total / 2) break;
            }
            *worst = measure(samples, box.begin, cut);
            boxes.push_back(measure(samples, cut, box.end));
        }
        for (const Box& box : boxes) {
            std::array<double, 4> mean{};
            double weight = 0;
            for (size_t i = box.begin; i < box.end; ++i) {
                for (int k = 0; k < 4; ++k) mean[k] += samples[i].c[k] * samples[i].weight;
                weight += samples[i].weight;
            }
            for (double& m : mean) m /= weight;
            palette.push_back(mean);
        }

        // A few k-means rounds move the entries to the centres of the colours they stand for.
        for (int round = 0; round < 4; ++round) {
            std::vector<std::array<double, 5>> sums(palette.size());
            for (const Sample& s : samples) {
                size_t best = 0;
                double bestDistance = std::numeric_limits<double>::max();
                for (size_t p = 0; p < palette.size(); ++p) {
                    double d = distance2(s.c, palette[p]);
                    if (d < bestDistance) bestDistance = d, best = p;
                }
                for (int k = 0; k < 4; ++k) sums[best][k] += s.c[k] * s.weight;
                sums[best][4] += s.weight;
            }
            // An entry that attracted no samples stays where it is, which avoids dividing by zero.
            for (size_t p = 0; p < palette.size(); ++p)
                if (sums[p][4] > 0)
                    for (int k = 0; k < 4; ++k) palette[p][k] = sums[p][k] / sums[p][4];
        }
        // Added only after the k-means rounds, so that averaging can't shift it away from full
        // transparency.
        if (hasClear) palette.insert(palette.begin(), {0, 0, 0, 0});
    }

    // Palette entries as stored, and the index of every distinct colour.
    QList<QRgb> table;
    std::vector<std::array<double, 4>> stored;
    for (const auto& entry : palette) {
        table.push_back(toRgb(entry));
        // Matching uses the rounded colour from the table rather than the exact mean, so the error
        // measured below is that of the actual output.
        stored.push_back(sampleOf(table.back(), 1).c);
    }
    std::unordered_map<QRgb, uint8_t> indexOf;
    double squaredError = 0;
    for (const auto& [rgb, count] : colours) {
        const auto c = sampleOf(rgb, 1).c;
        size_t best = 0;
        double bestDistance = std::numeric_limits<double>::max();
        for (size_t p = 0; p < stored.size(); ++p) {
            double d = distance2(c, stored[p]);
            if (d < bestDistance) bestDistance = d, best = p;
        }
        indexOf[rgb] = static_cast<uint8_t>(best);
        squaredError += bestDistance * count;
    }

    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        // The key must be formed as in the histogram; a key not found there would silently get
        // index 0.
        for (int x = 0; x < w; ++x) dst[x] = indexOf[qAlpha(line[x]) == 0 ? 0u : line[x]];
    }
    if (psnr) {
        // Averages over four channels per pixel, alpha included. A mean squared error of 1 gives
        // about 48.1 dB, and an exact match is reported as 99 instead of infinity.
        const double mse = squaredError / (4.0 * w * h);
        *psnr = mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    }
    return out;
}

namespace {

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(100);  // 0 (none) .. 100 (smallest)
    writer.write(image);
    return bytes;
}

}  // namespace

// The palette version is always built first, because its PSNR is what gets compared with minPsnr.
// On the full-colour path, indexed and psnr keep their default values.
EncodedImage encodePng(const QImage& image, int maxColors, double minPsnr) {
    EncodedImage result;
    double psnr = 0;
    QImage indexed = toIndexed(image, maxColors, &psnr);
    if (psnr >= minPsnr) {
        result.png = pngBytes(indexed);
        result.indexed = true;
        result.psnr = psnr;
    } else {
        result.png = pngBytes(image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32));
    }
    return result;
}

}  // namespace artgen
