// Draws the damage card's model. Every block stands at a fixed place on the 1090 x 800 canvas
// and is painted in table order, later blocks over earlier ones; text never wraps and nothing is
// clipped to its block, so a long translation shrinks where the card lets it and else runs on.
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/dialogs/character_card.h"
#include "app/l10n/localization.h"
#include "app/widgets/glyph_icons.h"

namespace {

using damage_card::CardLine;
using damage_card::CardModel;
using damage_card::Text;

QColor white(double opacity) {
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor argb(std::uint32_t value) {
    return QColor::fromRgba(value);
}

QString shown(const Text& text) {
    QString joined;
    for (const auto& piece : text) {
        joined += piece.translate ? l10n::t(piece.text) : QString::fromStdString(piece.text);
    }
    return joined;
}

QFont cardFont(double size, bool bold) {
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// One text style: colour, size, weight and line height (a factor of the size; 0 for the font's
// own).
struct Style {
    QColor colour;
    double size = 14;
    bool bold = true;
    double lineHeight = 1.1;

    QFont font() const { return cardFont(size, bold); }
    double height() const {
        return lineHeight > 0 ? size * lineHeight : QFontMetricsF(font()).height();
    }
    double width(const QString& text) const {
        return QFontMetricsF(font()).horizontalAdvance(text);
    }
};

// Draws `text` with its line box's top left at `at`, the glyphs centred in the line height.
void drawText(QPainter& p, const QString& text, const Style& style, QPointF at) {
    p.setFont(style.font());
    p.setPen(style.colour);
    const QFontMetricsF metrics(p.font());
    const double baseline = at.y() + (style.height() - metrics.height()) / 2 + metrics.ascent();
    p.drawText(QPointF(at.x(), baseline), text);
}

// Draws `text` inside `box` aligned left (or as `align` says), shrunk uniformly when wider.
void drawFitted(QPainter& p, const QString& text, const Style& style, const QRectF& box,
                Qt::Alignment align = Qt::AlignLeft) {
    const double width = style.width(text);
    const double scale = width > box.width() && width > 0 ? box.width() / width : 1.0;
    const double shownWidth = width * scale;
    double x = box.left();
    if (align & Qt::AlignRight) x = box.right() - shownWidth;
    if (align & Qt::AlignHCenter) x = box.left() + (box.width() - shownWidth) / 2;
    const double y = box.top() + (box.height() - style.height() * scale) / 2;
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    drawText(p, text, style, {0, 0});
    p.restore();
}

// A soft shadow of a rounded box, made once per size and colour: the box blurred by a few box
// filter passes, which comes close to a Gaussian of the same radius.
QImage shadowImage(QSizeF size, QColor colour) {
    static QHash<QString, QImage> cache;
    const QString key =
        QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(colour.rgba(), 0, 16);
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    constexpr int kBlur = 10;
    constexpr int kSpread = 1;
    const int margin = kBlur + kSpread;
    QImage image(int(std::ceil(size.width())) + 2 * margin,
                 int(std::ceil(size.height())) + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(margin - kSpread, margin - kSpread, size.width() + 2 * kSpread,
                                 size.height() + 2 * kSpread),
                          10 + kSpread, 10 + kSpread);
    }
    // Three passes of a box filter in each direction on every channel (premultiplied).
    const int w = image.width();
    const int h = image.height();
    const int radius = kBlur / 3;
    std::vector<int> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int length = horizontal ? w : h;
            const int count = horizontal ? h : w;
            line.assign(std::size_t(length) * 4, 0);
            for (int c = 0; c < count; ++c) {
                auto pixel = [&](int i) -> QRgb& {
                    return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(c))[i]
                                      : reinterpret_cast<QRgb*>(image.scanLine(i))[c];
                };
                for (int i = 0; i < length; ++i) {
                    const QRgb v = pixel(i);
                    line[4 * i] = qAlpha(v);
                    line[4 * i + 1] = qRed(v);
                    line[4 * i + 2] = qGreen(v);
                    line[4 * i + 3] = qBlue(v);
                }
                std::array<int, 4> sum{};
                for (int i = -radius; i <= radius; ++i) {
                    const int j = std::clamp(i, 0, length - 1);
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += line[4 * j + ch] * (i >= 0 && i < length);
                }
                const int span = 2 * radius + 1;
                for (int i = 0; i < length; ++i) {
                    pixel(i) = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
                    const int out = i - radius;
                    const int in = i + radius + 1;
                    for (int ch = 0; ch < 4; ++ch) {
                        if (out >= 0) sum[ch] -= line[4 * out + ch];
                        if (in < length) sum[ch] += line[4 * in + ch];
                    }
                }
            }
        }
    }
    cache.insert(key, image);
    return image;
}

void raisedPanel(QPainter& p, const QRectF& box, const QColor& deep) {
    constexpr int margin = 11;
    p.drawImage(box.topLeft() + QPointF(4 - margin, 4 - margin),
                shadowImage(box.size(), QColor(0, 0, 0, 77)));
    p.drawImage(box.topLeft() + QPointF(-4 - margin, -4 - margin),
                shadowImage(box.size(), QColor(255, 255, 255, 38)));
    p.setPen(Qt::NoPen);
    p.setBrush(deep);
    p.drawRoundedRect(box, 10, 10);
}

void tintedPanel(QPainter& p, const QRectF& box) {
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.2));
    p.drawRoundedRect(box, 10, 10);
}

void divider(QPainter& p, double x, double y, double width, double height) {
    p.setPen(QPen(white(0.4), 1));
    const double middle = std::floor(y + height / 2) + 0.5;
    p.drawLine(QPointF(x, middle), QPointF(x + width, middle));
}

// The picture scaled down to fit the box (never enlarged), centred.
void drawContained(QPainter& p, const QPixmap& pixmap, const QRectF& box, bool enlarge = false) {
    if (pixmap.isNull()) return;
    const QSizeF size = pixmap.deviceIndependentSize();
    double scale = std::min(box.width() / size.width(), box.height() / size.height());
    if (!enlarge) scale = std::min(scale, 1.0);
    const QSizeF shownSize = size * scale;
    p.drawPixmap(
        QRectF(box.center() - QPointF(shownSize.width(), shownSize.height()) / 2, shownSize),
        pixmap, QRectF(QPointF(0, 0), pixmap.size()));
}

// The whole picture as large as the box allows, centred and clipped to rounded corners: a
// generated portrait carries the character's initials and name near its ends, which a picture
// cropped to the box's shape would cut.
void drawWhole(QPainter& p, const QPixmap& pixmap, const QRectF& box) {
    if (pixmap.isNull()) return;
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    p.setClipPath(clip);
    drawContained(p, pixmap, box, true);
    p.restore();
}

const QPixmap& picture(const CardLook& look, const std::string& path) {
    static const QPixmap none;
    const auto it = look.pictures.find(path);
    return it == look.pictures.end() ? none : it->second;
}

// Spreads children of the given heights over `height` with equal space between them; returns
// each child's top.
std::vector<double> spreadBetween(const std::vector<double>& heights, double top, double height) {
    double total = 0;
    for (double h : heights) total += h;
    const double gap =
        heights.size() > 1 ? std::max(0.0, (height - total) / double(heights.size() - 1)) : 0.0;
    std::vector<double> tops;
    double y = top;
    for (double h : heights) {
        tops.push_back(y);
        y += h + gap;
    }
    return tops;
}

void paintStats(QPainter& p, const CardModel& model, const QRectF& area) {
    const Style label{white(0.8), 30, true, 1.1};
    const Style value{Qt::white, 25, true, 1.0};
    const Style detail{white(0.5), 15, false, 1.0};
    const std::vector<double> heights(model.stats.size(), 45.0);
    const std::vector<double> tops = spreadBetween(heights, area.top(), area.height());
    for (std::size_t i = 0; i < model.stats.size(); ++i) {
        const auto& row = model.stats[i];
        const QRectF box(area.left(), tops[i], area.width(), 45);
        const bool stacked = !row.detail.empty();
        const double columnHeight = stacked ? value.height() + detail.height() : value.height();
        // The first row aligns its label and values to the top, the others centre them.
        const double columnTop = i == 0 ? box.top() : box.top() + (45 - columnHeight) / 2;
        const double labelTop = i == 0 ? box.top() : box.top() + (45 - label.height()) / 2;
        const QString labelText = shown(row.label);
        if (row.scaledLabel) {
            drawFitted(p, labelText, label, QRectF(box.left(), labelTop, 170, label.height()));
        } else {
            drawText(p, labelText, label, {box.left(), labelTop});
        }
        const QString valueText = QString::fromStdString(row.value);
        drawText(p, valueText, value, {box.right() - value.width(valueText), columnTop});
        if (stacked) {
            const QString detailText = QString::fromStdString(row.detail);
            drawText(p, detailText, detail,
                     {box.right() - detail.width(detailText), columnTop + value.height()});
        }
    }
}

// The styles of a piece's box: its main stat's label, a sub-stat's label and every value.
const Style kMainLabel{white(0.8), 18, true, 1.1};
const Style kSubLabel{white(0.8), 16, true, 1.1};
const Style kPieceValue{Qt::white, 15, true, 1.0};
// The main stat's label is fitted to this width (at the box's scale), leaving the rest of the
// row to its value.
constexpr double kMainLabelWidth = 90;

// How much a box of this many rows is drawn smaller: more sub-stats than a piece can roll (a
// record may switch on all ten) are drawn at one smaller scale, so that they stay inside the box.
double pieceRowScale(const damage_card::ArtifactBox& box, const QRectF& inset) {
    double total = kMainLabel.height() + 2;
    total += double(box.subs.size()) * kSubLabel.height();
    return total > inset.height() ? inset.height() / total : 1.0;
}

// How strongly a piece's picture marks its box.
constexpr double kPieceMarkOpacity = 0.3;

// A piece's picture as a faint mark behind the box's rows: it may only darken the panel, and only
// a little, so that the white rows over it read at least as well as on the bare panel; its light
// halo leaves the panel as it is.
void drawPieceMark(QPainter& p, const QPixmap& pixmap, const QRectF& panel) {
    p.save();
    p.setOpacity(kPieceMarkOpacity);
    p.setCompositionMode(QPainter::CompositionMode_Darken);
    drawContained(p, pixmap, panel);
    p.restore();
}

void paintArtifactBox(QPainter& p, const damage_card::ArtifactBox& box, const QRectF& panel,
                      const CardLook& look) {
    drawPieceMark(p, picture(look, box.backgroundImage), panel);
    const QRectF inset = panel.adjusted(10, 10, -10, -10);
    std::vector<double> heights{kMainLabel.height(), 2};
    for (std::size_t i = 0; i < box.subs.size(); ++i) heights.push_back(kSubLabel.height());
    const double scale = pieceRowScale(box, inset);
    p.save();
    p.translate(inset.topLeft());
    p.scale(scale, scale);
    const QRectF area(0, 0, inset.width() / scale, inset.height() / scale);
    const std::vector<double> tops = spreadBetween(heights, area.top(), area.height());
    const auto row = [&](const damage_card::ArtifactRow& r, const Style& labelStyle, double top) {
        drawFitted(p, shown(r.label), labelStyle,
                   QRectF(area.left(), top, kMainLabelWidth, labelStyle.height()));
        const QString v = QString::fromStdString(r.value);
        drawText(p, v, kPieceValue,
                 {area.right() - kPieceValue.width(v),
                  top + (labelStyle.height() - kPieceValue.height()) / 2});
    };
    row(box.main, kMainLabel, tops[0]);
    divider(p, area.left(), tops[1], area.width(), 2);
    for (std::size_t i = 0; i < box.subs.size(); ++i) row(box.subs[i], kSubLabel, tops[2 + i]);
    p.restore();
}

void paintGrade(QPainter& p, const CardModel& model, const QRectF& panel) {
    const QRectF area = panel.adjusted(10, 10, -10, -10);
    const Style title{white(0.8), 18, true, 1.1};
    const Style rank{Qt::white, 44, true, 1.1};
    const Style total{Qt::white, 14, true, 1.1};
    const Style pieces{white(0.5), 9, false, 1.1};
    const Style note{white(0.4), 8, false, 0};
    const std::vector<double> tops = spreadBetween(
        {title.height(), 2, rank.height(), total.height(), pieces.height(), note.height()},
        area.top(), area.height());
    drawText(p, l10n::t("Rank"), title, {area.left(), tops[0]});
    divider(p, area.left(), tops[1], area.width(), 2);
    const auto centred = [&](const std::string& text, const Style& style, double top) {
        drawFitted(p, QString::fromStdString(text), style,
                   QRectF(area.left(), top, area.width(), style.height()), Qt::AlignHCenter);
    };
    centred(model.grade.rank, rank, tops[2]);
    centred(model.grade.known ? model.grade.total
                              : l10n::t(damage_card::kUnknownScoreKey).toStdString(),
            total, tops[3]);
    centred(model.grade.pieces, pieces, tops[4]);
    drawText(p, l10n::t("*Rank system is just for fun"), note, {area.left(), tops[5]});
}

// A chip: primary text of 12 on white at 80 %, inset by 2. Returns its size.
QSizeF chipSize(const QString& text) {
    const Style style{Qt::black, 12, true, 1.1};
    return {style.width(text) + 4, style.height() + 4};
}

void drawChip(QPainter& p, const QString& text, QPointF at, const QColor& primary) {
    const Style style{primary, 12, true, 1.1};
    const QSizeF size = chipSize(text);
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.8));
    p.drawRoundedRect(QRectF(at, size), 2, 2);
    drawText(p, text, style, at + QPointF(2, 2));
}

QString chipText(const damage_card::Chip& chip) {
    const QString joined = shown(chip.label);
    return chip.translateJoined ? l10n::t(joined) : joined;
}

// The enemy and buffs panel: a row of enemy chips, a divider, then the buff chips' area.
constexpr QRectF kEnemyAndBuffsPanel(420, 420, 660, 130);
constexpr double kBuffAreaHeight = 75;

// The top of the buff chips' area: under the enemy chips and the divider.
double buffAreaTop(const CardModel& model) {
    double rowHeight = 0;
    for (const auto& chip : model.enemyChips) {
        rowHeight = std::max(rowHeight, chipSize(chipText(chip)).height());
    }
    return kEnemyAndBuffsPanel.top() + 10 + rowHeight + 6;
}

// The chips wrapped into lines `width` wide from (0, 0), at their own size.
std::vector<QRectF> wrapChips(const std::vector<QSizeF>& sizes, double width) {
    std::vector<QRectF> boxes;
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    for (const QSizeF& size : sizes) {
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + 2;
            lineHeight = 0;
        }
        boxes.emplace_back(QPointF(x, y), size);
        x += size.width() + 2;
        lineHeight = std::max(lineHeight, size.height());
    }
    return boxes;
}

double bottomOf(const std::vector<QRectF>& boxes) {
    double bottom = 0;
    for (const QRectF& box : boxes) bottom = std::max(bottom, box.bottom());
    return bottom;
}

void paintEnemyAndBuffs(QPainter& p, const CardModel& model, const QColor& primary) {
    const QRectF& panel = kEnemyAndBuffsPanel;
    const double left = panel.left() + 10;
    double x = left;
    const double y = panel.top() + 10;
    for (const auto& chip : model.enemyChips) {
        const QString text = chipText(chip);
        drawChip(p, text, {x, y}, primary);
        x += chipSize(text).width() + 5;
    }
    const double areaTop = buffAreaTop(model);
    divider(p, left, areaTop - 6, panel.width() - 20, 6);
    const BuffChipLayout chips = buffChipLayout(model);
    p.save();
    p.translate(left, areaTop);
    p.scale(chips.scale, chips.scale);
    for (std::size_t i = 0; i < model.buffChips.size(); ++i) {
        const QRectF& box = chips.boxes[i];
        drawChip(p, chipText(model.buffChips[i]),
                 QPointF(box.left() - left, box.top() - areaTop) / chips.scale, primary);
    }
    p.restore();
    if (!model.note.empty()) {
        drawText(p, shown(model.note), Style{white(0.8), 12, true, 0},
                 {left, areaTop + kBuffAreaHeight});
    }
}

// Layout of the signature column at its natural size. A title's line is as tall as its font
// says, not a factor of its size: a font with deep descenders would otherwise reach into the
// strip or bar below it.
const Style kTitle{Qt::white, 35, true, 0};
const Style kValueLabel{white(0.8), 35, true, 1.1};
const Style kValue{Qt::white, 50, true, 1.1};

std::array<QString, 3> valueLabels() {
    return {l10n::t("Non-Crit") + QStringLiteral(":"), l10n::t("Expectation") + QStringLiteral(":"),
            l10n::t("Crit") + QStringLiteral(":")};
}

double valueEntryWidth(const QString& label, const std::string& value) {
    return kValueLabel.width(label) + kValue.width(QString::fromStdString(value));
}

// The widths a line needs: for its texts (and the strip's base, which every strip reaches), and
// for its longest strip or bar.
struct LineWidths {
    double texts = 0;
    double bars = 0;
};

LineWidths lineWidths(const CardLine& line, const std::array<QString, 3>& labels) {
    LineWidths widths;
    if (!line.title.empty()) widths.texts = kTitle.width(shown(line.title));
    if (line.values) {
        widths.texts = std::max(widths.texts, damage_card::kStripBaseWidth);
        if (line.strip) {
            for (double w : line.strip->widths) widths.bars = std::max(widths.bars, w);
        }
        double valuesWidth = 20;
        for (std::size_t i = 0; i < 3; ++i)
            valuesWidth += valueEntryWidth(labels[i], line.valueTexts[i]);
        widths.texts = std::max(widths.texts, valuesWidth);
    }
    if (line.bar) widths.bars = std::max(widths.bars, line.bar->width);
    return widths;
}

// Lays out one line from `top`: where its title, strip or bar and values go.
SignatureLineBoxes lineBoxes(const CardLine& line, double top) {
    SignatureLineBoxes boxes;
    double y = top;
    if (!line.title.empty()) {
        boxes.title = QRectF(0, y, kTitle.width(shown(line.title)), kTitle.height());
        y += kTitle.height();
    }
    if (line.values) {
        if (line.strip) {
            double width = 0;
            for (double w : line.strip->widths) width = std::max(width, w);
            boxes.strip = QRectF(0, y, width, damage_card::kStripHeight);
        }
        y += damage_card::kStripHeight + line.gapBeforeValues;
        boxes.values = QRectF(0, y, 0, kValue.height());
        y += kValue.height();
    }
    if (line.bar) {
        boxes.strip = QRectF(0, y, line.bar->width, line.bar->height);
        y += line.bar->height;
    }
    boxes.bottom = y + line.gapAfter;
    return boxes;
}

// Draws one line; strips and bars end at `columnWidth`, the column's edge.
void paintLine(QPainter& p, const CardLine& line, const SignatureLineBoxes& boxes,
               double columnWidth, const std::array<QString, 3>& labels) {
    if (!line.title.empty()) drawText(p, shown(line.title), kTitle, boxes.title.topLeft());
    if (line.values) {
        if (line.strip) {
            p.setPen(Qt::NoPen);
            // From the bottom up: crit, expected, then the non-crit base over both.
            for (int i = 2; i >= 0; --i) {
                if (!line.strip->colours) continue;
                p.setBrush(argb((*line.strip->colours)[std::size_t(i)]));
                p.drawRect(QRectF(0, boxes.strip.top(),
                                  std::min(line.strip->widths[std::size_t(i)], columnWidth),
                                  damage_card::kStripHeight));
            }
        }
        const double y = boxes.values.top();
        double entries = 0;
        for (std::size_t i = 0; i < 3; ++i)
            entries += valueEntryWidth(labels[i], line.valueTexts[i]);
        const double gap = std::max(10.0, (columnWidth - entries) / 2);
        double x = 0;
        const QFontMetricsF valueMetrics(kValue.font());
        const QFontMetricsF labelMetrics(kValueLabel.font());
        const double baseline =
            y + (kValue.height() - valueMetrics.height()) / 2 + valueMetrics.ascent();
        for (std::size_t i = 0; i < 3; ++i) {
            p.setFont(kValueLabel.font());
            p.setPen(kValueLabel.colour);
            p.drawText(QPointF(x, baseline), labels[i]);
            x += labelMetrics.horizontalAdvance(labels[i]);
            const QString value = QString::fromStdString(line.valueTexts[i]);
            p.setFont(kValue.font());
            p.setPen(kValue.colour);
            p.drawText(QPointF(x, baseline), value);
            x += valueMetrics.horizontalAdvance(value) + gap;
        }
    }
    if (line.bar) {
        p.setPen(Qt::NoPen);
        p.setBrush(argb(line.bar->colour));
        p.drawRect(QRectF(boxes.strip.topLeft(), QSizeF(std::min(boxes.strip.width(), columnWidth),
                                                        boxes.strip.height())));
    }
}

// The lines as one left-aligned column, scaled down (never up) to fit the area and centred.
void paintSignature(QPainter& p, const CardModel& model, const QRectF& area) {
    if (model.lines.empty()) return;
    const auto labels = valueLabels();
    const std::vector<SignatureLineBoxes> boxes = signatureLayout(model);
    double texts = 0;
    double bars = 0;
    for (const CardLine& line : model.lines) {
        const LineWidths widths = lineWidths(line, labels);
        texts = std::max(texts, widths.texts);
        bars = std::max(bars, widths.bars);
    }
    const double height = boxes.back().bottom;
    if (std::max(texts, bars) <= 0 || height <= 0) return;
    // The texts set the least scale: a strip longer than the area holds at that scale is cut at
    // the area's edge rather than shrinking the numbers out of sight.
    const double textScale = std::min({1.0, area.width() / texts, area.height() / height});
    const double width = std::max(texts, std::min(bars, area.width() / textScale));
    const double scale = std::min({1.0, area.width() / width, area.height() / height});
    p.save();
    p.translate(area.left() + (area.width() - width * scale) / 2,
                area.top() + (area.height() - height * scale) / 2);
    p.scale(scale, scale);
    for (std::size_t i = 0; i < model.lines.size(); ++i) {
        paintLine(p, model.lines[i], boxes[i], width, labels);
    }
    p.restore();
}

// The footer's lines end where the logo's picture begins (its left half is empty), so a long
// title shrinks instead of running under the logo.
constexpr double kFooterTextWidth = 440;

void paintFooter(QPainter& p, const CardModel& model, const CardLook& look, const QRectF& panel) {
    const QRectF area = panel.adjusted(10, 10, -10, -2);
    const Style first{white(0.8), 12, false, 0};
    const Style search{white(0.8), 25, true, 0};
    const Style web{white(0.8), 12, true, 0};
    const double searchHeight = std::max(25.0, search.height());
    const double webHeight = std::max(18.0, web.height());
    const double total = first.height() + searchHeight + webHeight;
    double y = area.top() + (area.height() - total) / 2;
    drawFitted(p, shown(model.footerTitle), first,
               QRectF(area.left(), y, kFooterTextWidth, first.height()));
    y += first.height();
    // The icons are drawn once; every keystroke in the note repaints the card.
    static const QPixmap searchIcon = glyphIcon(Glyph::search, white(0.8)).pixmap(50, 50);
    static const QPixmap webIcon = glyphIcon(Glyph::web, white(0.8)).pixmap(36, 36);
    p.drawPixmap(QRectF(area.left(), y + (searchHeight - 25) / 2, 25, 25), searchIcon,
                 QRectF(QPointF(0, 0), searchIcon.size()));
    drawFitted(p, shown(model.footerSearch), search,
               QRectF(area.left() + 25, y, kFooterTextWidth - 25, searchHeight));
    y += searchHeight;
    p.drawPixmap(QRectF(area.left(), y + (webHeight - 18) / 2, 18, 18), webIcon,
                 QRectF(QPointF(0, 0), webIcon.size()));
    drawFitted(p, l10n::t(look.website), web,
               QRectF(area.left() + 18, y, kFooterTextWidth - 18, webHeight));
}

// The mark at half opacity over half-transparent white, clipped to rounded corners: the mark
// drawn first, then white at 50 % composed destination-atop over it.
void paintMark(QPainter& p, const QPixmap& mark, const QRectF& box) {
    if (mark.isNull()) return;
    const qreal ratio = std::max<qreal>(1, p.device()->devicePixelRatioF());
    QImage layer((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::SmoothPixmapTransform);
        drawContained(lp, mark, QRectF(QPointF(0, 0), box.size()), true);
        lp.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
        lp.fillRect(QRectF(QPointF(0, 0), box.size()), white(0.5));
    }
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    p.setClipPath(clip);
    p.drawImage(box, layer);
    p.restore();
}

}  // namespace

QFont signatureTitleFont() {
    return kTitle.font();
}

BuffChipLayout buffChipLayout(const CardModel& model) {
    BuffChipLayout layout;
    layout.area = QRectF(kEnemyAndBuffsPanel.left() + 10, buffAreaTop(model),
                         kEnemyAndBuffsPanel.width() - 20, kBuffAreaHeight);
    std::vector<QSizeF> sizes;
    for (const auto& chip : model.buffChips) sizes.push_back(chipSize(chipText(chip)));
    const auto fits = [&](double scale) {
        return bottomOf(wrapChips(sizes, layout.area.width() / scale)) * scale <=
               layout.area.height();
    };
    // The largest scale that fits, found to a thousandth: a long list wraps into more lines as
    // it shrinks, so the scale is searched for rather than worked out.
    double scale = 1;
    if (!fits(1)) {
        double low = 0;
        double high = 1;
        while (high - low > 0.001) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        scale = std::max(low, 0.001);
    }
    layout.scale = scale;
    for (const QRectF& box : wrapChips(sizes, layout.area.width() / scale)) {
        layout.boxes.emplace_back(layout.area.topLeft() + box.topLeft() * scale,
                                  box.size() * scale);
    }
    return layout;
}

std::vector<SignatureLineBoxes> signatureLayout(const CardModel& model) {
    std::vector<SignatureLineBoxes> boxes;
    double top = 0;
    for (const CardLine& line : model.lines) {
        boxes.push_back(lineBoxes(line, top));
        top = boxes.back().bottom;
    }
    return boxes;
}

void paintCharacterCard(QPainter& p, const CardModel& model, const CardLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor& deep = look.deep;
    p.fillRect(QRectF(0, 0, damage_card::kCardWidth, damage_card::kCardHeight), deep);

    const Style big{Qt::white, 50, true, 1.1};
    const Style small{Qt::white, 15, true, 1.1};
    const Style letter{white(0.4), 90, true, 1.1};

    // 1-3: the character, its constellation and level.
    raisedPanel(p, QRectF(10, 10, 400, 400), deep);
    drawWhole(p, picture(look, model.characterImage), QRectF(10, 10, 400, 400));
    drawText(p, QString::fromStdString(model.constellation), big, {20, 10});
    drawText(p, QString::fromStdString(model.level), small, {28, 60});
    // 4-8: the weapon, its refinement and level, the two sets.
    tintedPanel(p, QRectF(10, 420, 260, 270));
    drawContained(p, picture(look, model.weaponImage), QRectF(10, 420, 260, 270));
    drawText(p, QString::fromStdString(model.refinement), big, {200, 610});
    drawText(p, QString::fromStdString(model.weaponLevel), small, {208, 657});
    tintedPanel(p, QRectF(280, 420, 130, 130));
    drawContained(p, picture(look, model.firstSetImage), QRectF(280, 420, 130, 130));
    tintedPanel(p, QRectF(280, 560, 130, 130));
    drawContained(p, picture(look, model.secondSetImage), QRectF(280, 560, 130, 130));
    // 9-14: the talent panels and their letters.
    const std::array<std::pair<double, double>, 3> talentPanels{{{10, 20}, {146, 156}, {283, 292}}};
    const std::array<QString, 3> letters{QStringLiteral("A"), QStringLiteral("E"),
                                         QStringLiteral("Q")};
    for (std::size_t i = 0; i < 3; ++i) {
        raisedPanel(p, QRectF(talentPanels[i].first, 700, 126, 90), deep);
        drawText(p, letters[i], letter, {talentPanels[i].second, 700});
    }
    // 15-21: the stats, the five pieces and the grade.
    raisedPanel(p, QRectF(420, 10, 300, 400), deep);
    paintStats(p, model, QRectF(430, 20, 280, 380));
    const std::array<QPointF, 5> boxes{QPointF(730, 10), QPointF(910, 10), QPointF(730, 146),
                                       QPointF(910, 146), QPointF(730, 282)};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF panel(boxes[i], QSizeF(170, 126));
        raisedPanel(p, panel, deep);
        paintArtifactBox(p, model.artifacts[i], panel, look);
    }
    raisedPanel(p, QRectF(910, 282, 170, 126), deep);
    paintGrade(p, model, QRectF(910, 282, 170, 126));
    // 22-23: the no-buffs text shows through the tint of the enemy and buffs panel.
    if (model.noBuffs) {
        drawFitted(p, l10n::t("No buffs have been selected"), Style{white(0.4), 30, true, 1.1},
                   QRectF(420, 480, 660, 33), Qt::AlignHCenter);
    }
    tintedPanel(p, kEnemyAndBuffsPanel);
    paintEnemyAndBuffs(p, model, look.primary);
    // 24: the signature lines in a 640 x 118 area.
    tintedPanel(p, QRectF(420, 560, 660, 130));
    paintSignature(p, model, QRectF(430, 570, 640, 118));
    // 25-27: the footer, the logo and the mark.
    raisedPanel(p, QRectF(420, 700, 660, 90), deep);
    paintFooter(p, model, look, QRectF(420, 700, 660, 90));
    drawContained(p, look.logo, QRectF(720, 710, 300, 70), true);
    paintMark(p, look.mark, QRectF(1010, 735, 30, 30));
    // 28-30: the talent levels beside their letters.
    const QString natk = QString::fromStdString(model.talents[0]);
    drawText(p, natk, big, {115 - big.width(natk), 735});
    drawFitted(p, QString::fromStdString(model.talents[1]), big, QRectF(191, 735, 60, big.height()),
               Qt::AlignHCenter);
    const QString burst = QString::fromStdString(model.talents[2]);
    drawText(p, burst, big, {387 - big.width(burst), 735});
    p.restore();
}

QImage captureCharacterCard(const CardModel& model, const CardLook& look, qreal pixelRatio) {
    const QSize size(int(std::lround(damage_card::kCardWidth * pixelRatio)),
                     int(std::lround(damage_card::kCardHeight * pixelRatio)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintCharacterCard(painter, model, look);
    painter.end();
    return image;
}
