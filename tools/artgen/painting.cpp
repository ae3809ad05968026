/*
 * Turns an ImageJob into a finished QImage with vector shapes alone. paint() picks a painter
 * function by the job's kind; that function takes a symbol as a filled outline in a 100 x 100
 * design box, maps it into a pixel rectangle with fitInto() or designInto(), and paints it in
 * layers from background to highlights. Text is converted to outlines too, so shadows and scaling
 * work the same way for letters and symbols. The one piece of mutable shared state is the font
 * family, which chooseFont() must set once a QGuiApplication exists and before the first paint().
 * Colours and placements that vary between items come from the job's data or a hash of its id, so
 * the same job and font give the same picture.
 */
#include "painting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRegularExpression>

namespace artgen {
namespace {

// Written by chooseFont() and read by textFont(). It is empty until chooseFont() has run, and Qt
// would then pick some family itself.
QString gFontFamily;

// ---------------------------------------------------------------------------------------------
// Colours

// The element's primary colour and its dark shade (700) of the material palette.
struct Swatch {
    // The literals are 0xAARRGGBB, but QColor's constructor from a QRgb ignores the alpha byte and
    // makes the colour opaque. Translucent colours are therefore made with withAlpha().
    QColor primary, shade700;
};

Swatch swatchOf(Element element) {
    switch (element) {
        case Element::anemo:
            return {0xFF4CAF50, 0xFF388E3C};
        case Element::geo:
            return {0xFF795548, 0xFF5D4037};
        case Element::cryo:
            return {0xFF03A9F4, 0xFF0288D1};
        case Element::pyro:
            return {0xFFF44336, 0xFFD32F2F};
        case Element::hydro:
            return {0xFF2196F3, 0xFF1976D2};
        case Element::electro:
            return {0xFF9C27B0, 0xFF7B1FA2};
        case Element::dendro:
            return {0xFF8BC34A, 0xFF689F38};
        case Element::none:
            break;
    }
    // Neutral grey for Element::none, which is what a custom character or an unknown element word
    // carries.
    return {0xFF9E9E9E, 0xFF616161};
}

// Linear blend per channel, alpha included: t = 0 gives a, t = 1 gives b. For example, red 0x4C
// (76) mixed with white at t = 0.4 is 76 + 179 * 0.4 = 147.6, rounded to 148. t is not clamped, so
// it has to stay within 0 .. 1 to keep the channels in range.
QColor mix(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()), channel(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0, 0, 0);
const QColor kSlate(0xFF546E7A);
const QColor kSlateDark(0xFF37474F);

// A stable small hash of a text, for picking colours that differ between items.
uint32_t hashOf(const std::string& text) {
    // 32-bit FNV-1a. The unsigned arithmetic wraps by definition, and reading the text as unsigned
    // char keeps the result the same on platforms where char is signed. Changing the hash changes
    // the gem colours in paintWeapon() and the disc positions in paintSplash().
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// ---------------------------------------------------------------------------------------------
// Path helpers. Symbols are designed in a 100 x 100 box and mapped into their target rectangle.

QPainterPath strokeOf(const QPainterPath& path, double width) {
    // Returns the area the stroke covers, not a line, so that it can be filled or passed to
    // united() and subtracted(). simplified() merges places where the stroke overlaps itself, such
    // as crossing lines, which could otherwise show up as holes or confuse later set operations.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

// addPolygon() leaves the outline open. Filling would not show that, but strokeOf() would miss the
// edge from the last point back to the first, for example on the hexagon in talentSymbol().
QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath circlePath(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath rectPath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath roundedRectPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Places 2 * points corners at equal angles, with even ones on the outer radius and odd ones on
// the inner. It starts straight up (-pi/2) and runs clockwise because y grows downwards. With 5
// points the corners are 36 degrees apart. `turn` is in radians, unlike the degrees that fitInto()
// takes.
QPainterPath starPath(QPointF centre, double outer, double inner, int points, double turn = 0) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + turn + i * std::numbers::pi / points;
        QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

// A four-pointed sparkle with curved sides.
QPainterPath sparklePath(QPointF c, double r) {
    QPainterPath path;
    // The control points lie close to the centre, which pulls the four sides inwards. For r = 46,
    // k is 8.28, so around (50, 50) the upper right side bends towards (58.28, 41.72). A larger
    // factor makes the sparkle fatter.
    const double k = r * 0.18;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c.x() + k, c.y() - k, c.x() + r, c.y());
    path.quadTo(c.x() + k, c.y() + k, c.x(), c.y() + r);
    path.quadTo(c.x() - k, c.y() + k, c.x() - r, c.y());
    path.quadTo(c.x() - k, c.y() - k, c.x(), c.y() - r);
    path.closeSubpath();
    return path;
}

// Maps `path` (rotated by `degrees` about its centre) to fill `target` as far as it fits.
QPainterPath fitInto(const QPainterPath& path, const QRectF& target, double degrees = 0) {
    // The rotation is about the origin, but the pivot does not matter: the bounding box is
    // measured after turning and its centre is moved to the target's centre. The path must have
    // some extent, since the scale divides by the size of that box.
    QTransform rotate;
    rotate.rotate(degrees);
    QPainterPath turned = rotate.map(path);
    const QRectF box = turned.boundingRect();
    // One factor for both axes keeps the proportions, and the smaller ratio makes both sides fit.
    // A 50 x 100 box in a 104 x 104 target gives min(2.08, 1.04) = 1.04 and ends up 52 x 104.
    const double scale = std::min(target.width() / box.width(), target.height() / box.height());
    // QTransform applies the operation added last to the points first. Read from the bottom up:
    // move the box centre to the origin, scale, then move to the target's centre. In another order
    // the scaling would shift the shape away from the target.
    QTransform place;
    place.translate(target.center().x(), target.center().y());
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    return place.map(turned);
}

// Maps a 100 x 100 design onto `target` without fitting its bounding box.
QPainterPath designInto(const QPainterPath& path, const QRectF& target) {
    // The design's own margins survive here, so symbols keep their relative size and position,
    // whereas fitInto() enlarges each one to the edge. The design centre (50, 50) mapped into
    // {150, 150, 118, 118} lands on (209, 209). Points outside 0 .. 100 land outside the target.
    QTransform place;
    place.translate(target.left(), target.top());
    place.scale(target.width() / 100.0, target.height() / 100.0);
    return place.map(path);
}

// ---------------------------------------------------------------------------------------------
// Text

QFont textFont(double pixelSize, bool bold) {
    QFont font(gFontFamily);
    // Qt accepts only pixel sizes above zero, hence the lower bound of 1. Fractions are rounded
    // here, and finer scaling is left to the transform in textPath(). Hinting is turned off
    // because the glyph outlines are scaled afterwards and should not be snapped to a pixel grid
    // first.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// Outline of `text` centred on `centre`, shrunk to at most `maxWidth` wide. The vertical centre
// is that of the capital letters, so mixed text sits where the eye expects it.
QPainterPath textPath(const QString& text, double pixelSize, bool bold, QPointF centre,
                      double maxWidth, Qt::Alignment horizontal = Qt::AlignHCenter) {
    QPainterPath path;
    // Drawn with its baseline at y = 0, so the letters stand on that line and descenders hang
    // below it. Empty text yields an empty path with a box width of 0, and thus a scale of 1
    // below.
    path.addText(0, 0, textFont(pixelSize, bold), text);
    // The height of an "H" in the same font stands in for the text's own box, because that box
    // changes with descenders and lower-case letters and would make labels jump up and down
    // between pictures.
    QPainterPath capital;
    capital.addText(0, 0, textFont(pixelSize, bold), QStringLiteral("H"));
    const double capHeight = capital.boundingRect().height();
    const QRectF box = path.boundingRect();
    // The text is only ever shrunk, not enlarged. At 160 wide with a maxWidth of 130 the scale is
    // 0.8125, and the letter height shrinks with it.
    const double scale = box.width() > maxWidth ? maxWidth / box.width() : 1.0;
    QTransform place;
    // With Qt::AlignLeft, centre.x() is the left edge of the text. Other alignment values centre
    // it.
    const double x =
        horizontal == Qt::AlignLeft ? centre.x() : centre.x() - box.width() * scale / 2;
    // Puts the baseline half a capital's height below the wanted centre. Capitals 28 high scaled
    // by 0.8125 are 22.75 high, so the baseline sits 11.375 below centre.y().
    place.translate(x, centre.y() + capHeight * scale / 2);
    place.scale(scale, scale);
    // Removes the blank space before the first glyph, so that the visible ink and not the pen
    // origin starts at x.
    place.translate(-box.left(), 0);
    return place.map(path);
}

void fillWithShadow(QPainter& p, const QPainterPath& path, const QBrush& brush, QPointF offset,
                    int shadowAlpha) {
    // The shadow is drawn first so that the shape covers it; through a translucent brush it still
    // shows a little. The painter is left without a pen and with `brush` set, and callers such as
    // paintShowcaseLogo() draw their next shape without resetting the pen.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kBlack, shadowAlpha));
    p.drawPath(path.translated(offset));
    p.setBrush(brush);
    p.drawPath(path);
}

// Initials of an English name: first letters of the first and last word ("Kamisato Ayaka" ->
// "KA"); a one-word name shows its first two letters ("Ganyu" -> "Ga"). Text in brackets, such as
// the element of a traveller variant, is left out.
QString initialsOf(const std::string& name) {
    QString clean = QString::fromStdString(name);
    // Removes bracketed text before the split, as it would otherwise count as the last word: "Name
    // (Geo)" would give "N(" instead of "Na".
    clean.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    const QStringList words = clean.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Reached for an empty name and for one that has nothing outside its brackets.
    if (words.isEmpty()) return QStringLiteral("?");
    if (words.size() == 1) {
        const QString& w = words.front();
        // A name of a single letter has no second letter to take, so it is just put in upper case.
        return w.size() >= 2 ? w.left(1).toUpper() + w.mid(1, 1).toLower() : w.toUpper();
    }
    // Middle words are skipped: "One Two Three" gives "OT".
    return (words.front().left(1) + words.back().left(1)).toUpper();
}

// ---------------------------------------------------------------------------------------------
// Symbols (100 x 100 design box)

QPainterPath elementSymbol(Element element) {
    // Each case returns a fill area in the design box and leaves the colour to the caller. Details
    // such as facets and veins are cut out with subtracted(), so the background shows through them
    // and one brush is enough for the whole symbol.
    switch (element) {
        case Element::anemo: {
            QPainterPath spiral;
            // A polyline of 90 short segments stands in for the curve. The angle runs from -0.5 pi
            // to 2.8 pi, which is 1.65 turns starting at the top, while the radius grows from 5 to
            // 42. With half the stroke width of 10 added, it reaches 47 from the centre and so
            // stays inside the box.
            const int steps = 90;
            for (int i = 0; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps;
                const double angle = std::numbers::pi * (-0.5 + 3.3 * t);
                const double r = 5 + 37 * t;
                QPointF p(50 + r * std::cos(angle), 50 + r * std::sin(angle));
                if (i == 0) {
                    spiral.moveTo(p);
                } else {
                    spiral.lineTo(p);
                }
            }
            QPainterPath gust;
            gust.moveTo(12, 84);
            gust.quadTo(34, 96, 60, 88);
            return strokeOf(spiral, 10).united(strokeOf(gust, 8));
        }
        case Element::geo: {
            QPainterPath outer =
                polygonPath({{50, 4}, {88, 28}, {88, 72}, {50, 96}, {12, 72}, {12, 28}});
            QPainterPath inner =
                polygonPath({{50, 28}, {68, 40}, {68, 60}, {50, 72}, {32, 60}, {32, 40}});
            QPainterPath facets;
            facets.addPath(inner);
            for (QPointF a : {QPointF(50, 4), QPointF(88, 28), QPointF(88, 72), QPointF(50, 96),
                              QPointF(12, 72), QPointF(12, 28)}) {
                // 0.46 shrinks the outer corner towards the centre until it almost meets the
                // matching inner corner: (88, 28) becomes (67.48, 39.88), next to (68, 40). If
                // either hexagon changes, this factor has to follow or the grooves will stop short
                // of the inner plate or run into it.
                QPointF b(50 + (a.x() - 50) * 0.46, 50 + (a.y() - 50) * 0.46);
                facets.moveTo(a);
                facets.lineTo(b);
            }
            return outer.subtracted(strokeOf(facets, 5));
        }
        case Element::cryo: {
            QPainterPath lines;
            for (int i = 0; i < 6; ++i) {
                // Arms lie 60 degrees apart, the first pointing up. Each ends 44 from the centre,
                // plus 3.5 for the round cap, and carries two side branches that leave it 27 out
                // at 45 degrees.
                const double a = std::numbers::pi / 3 * i - std::numbers::pi / 2;
                QPointF dir(std::cos(a), std::sin(a));
                lines.moveTo(50, 50);
                lines.lineTo(50 + 44 * dir.x(), 50 + 44 * dir.y());
                QPointF fork(50 + 27 * dir.x(), 50 + 27 * dir.y());
                for (double side : {-1.0, 1.0}) {
                    const double b = a + side * std::numbers::pi / 4;
                    lines.moveTo(fork);
                    lines.lineTo(fork.x() + 13 * std::cos(b), fork.y() + 13 * std::sin(b));
                }
            }
            // The small star covers the spot where the six arms meet.
            return strokeOf(lines, 7).united(starPath({50, 50}, 12, 8, 6));
        }
        case Element::pyro: {
            QPainterPath flame;
            flame.moveTo(50, 96);
            flame.cubicTo(26, 96, 14, 78, 18, 60);
            flame.cubicTo(21, 46, 32, 38, 33, 22);
            flame.cubicTo(41, 32, 44, 38, 46, 44);
            flame.cubicTo(46, 28, 50, 14, 62, 4);
            flame.cubicTo(66, 24, 84, 36, 84, 62);
            flame.cubicTo(84, 82, 70, 96, 50, 96);
            flame.closeSubpath();
            QPainterPath core;
            core.moveTo(50, 88);
            core.cubicTo(39, 88, 33, 80, 35, 70);
            core.cubicTo(37, 61, 45, 57, 49, 47);
            core.cubicTo(55, 57, 66, 62, 66, 72);
            core.cubicTo(66, 82, 60, 88, 50, 88);
            core.closeSubpath();
            // The ember is added after the core has been cut out. United with the flame any
            // earlier it would disappear, since it lies within the core.
            QPainterPath ring = flame.subtracted(core);
            QPainterPath ember;
            ember.moveTo(50, 82);
            ember.cubicTo(44, 82, 41, 77, 43, 72);
            ember.cubicTo(45, 67, 49, 65, 51, 60);
            ember.cubicTo(55, 66, 59, 69, 58, 75);
            ember.cubicTo(57, 80, 54, 82, 50, 82);
            ember.closeSubpath();
            return ring.united(ember);
        }
        case Element::hydro: {
            QPainterPath drop;
            drop.moveTo(50, 4);
            drop.cubicTo(58, 18, 82, 42, 82, 64);
            drop.cubicTo(82, 82, 68, 96, 50, 96);
            drop.cubicTo(32, 96, 18, 82, 18, 64);
            drop.cubicTo(18, 42, 42, 18, 50, 4);
            drop.closeSubpath();
            QPainterPath shine;
            shine.moveTo(31, 62);
            shine.quadTo(30, 78, 44, 85);
            return drop.subtracted(strokeOf(shine, 6));
        }
        case Element::electro:
            return polygonPath(
                {{60, 3}, {22, 56}, {46, 56}, {36, 97}, {79, 40}, {55, 40}, {69, 3}});
        case Element::dendro: {
            QPainterPath leaf;
            leaf.moveTo(14, 88);
            leaf.cubicTo(8, 50, 38, 12, 90, 10);
            leaf.cubicTo(92, 58, 56, 92, 14, 88);
            leaf.closeSubpath();
            QPainterPath veins;
            veins.moveTo(20, 82);
            veins.quadTo(44, 54, 76, 24);
            // Each moveTo() starts a separate vein, so no line is drawn between the end of one and
            // the start of the next.
            veins.moveTo(44, 56);
            veins.lineTo(42, 38);
            veins.moveTo(56, 44);
            veins.lineTo(70, 46);
            veins.moveTo(34, 68);
            veins.lineTo(52, 70);
            return leaf.subtracted(strokeOf(veins, 4.5));
        }
        case Element::none:
            break;
    }
    // Two sparkles for Element::none, so a custom character still gets a symbol on its pictures.
    return sparklePath({50, 50}, 46).united(sparklePath({82, 18}, 14));
}

// A weapon drawn pointing up in the design box, and the small accent (gem) it carries.
struct WeaponShape {
    // Body and accent share one set of coordinates and must go through the same transform, or the
    // gem leaves its place on the weapon. Positive tilt turns clockwise on screen, so the default
    // of 45 makes an upright weapon point to the upper right.
    QPainterPath body;
    QPainterPath accent;
    double tilt = 45;  // degrees to turn it for display
};

WeaponShape weaponShape(WeaponKind kind) {
    WeaponShape shape;
    switch (kind) {
        // The parts overlap by a little (the blade ends at y = 70, the guard starts at 69; the
        // grip starts at 75, the guard ends at 76), so united() yields one outline. Parts that
        // merely touched could show a seam when paintWeapon() outlines the body.
        case WeaponKind::sword: {
            QPainterPath blade =
                polygonPath({{45.5, 70}, {45.5, 17}, {50, 4}, {54.5, 17}, {54.5, 70}});
            QPainterPath fuller;
            fuller.moveTo(50, 22);
            fuller.lineTo(50, 64);
            shape.body = blade.subtracted(strokeOf(fuller, 2));
            shape.body = shape.body.united(roundedRectPath({32, 69, 36, 7}, 3.5));
            shape.body = shape.body.united(roundedRectPath({47.5, 75, 5, 15}, 1.5));
            shape.body = shape.body.united(circlePath({50, 93}, 4.5));
            shape.accent = circlePath({50, 72.5}, 3.2);
            break;
        }
        case WeaponKind::claymore: {
            QPainterPath blade = polygonPath({{40, 66}, {40, 16}, {50, 3}, {60, 16}, {60, 66}});
            QPainterPath fuller;
            fuller.moveTo(50, 20);
            fuller.lineTo(50, 58);
            shape.body = blade.subtracted(strokeOf(fuller, 3.5));
            QPainterPath guard;
            guard.moveTo(24, 62);
            guard.quadTo(50, 72, 76, 62);
            guard.lineTo(76, 70);
            guard.quadTo(50, 78, 24, 70);
            guard.closeSubpath();
            shape.body = shape.body.united(guard);
            shape.body = shape.body.united(roundedRectPath({46.5, 72, 7, 20}, 2));
            shape.body = shape.body.united(starPath({50, 95}, 6, 3.5, 4));
            shape.accent = circlePath({50, 69}, 4);
            break;
        }
        case WeaponKind::pole: {
            shape.body = roundedRectPath({47.8, 28, 4.4, 71}, 2.2);
            QPainterPath head;
            head.moveTo(50, 1);
            head.cubicTo(60, 11, 61, 22, 50, 32);
            head.cubicTo(39, 22, 40, 11, 50, 1);
            head.closeSubpath();
            QPainterPath spine;
            spine.moveTo(50, 8);
            spine.lineTo(50, 25);
            // The spine is cut from the head alone before the two are joined, so the cut cannot
            // touch the shaft.
            shape.body = shape.body.united(head.subtracted(strokeOf(spine, 2)));
            QPainterPath wings;
            wings.moveTo(50, 32);
            wings.quadTo(40, 31, 35, 22);
            wings.quadTo(40, 35, 50, 40);
            wings.quadTo(60, 35, 65, 22);
            wings.quadTo(60, 31, 50, 32);
            wings.closeSubpath();
            shape.body = shape.body.united(wings);
            shape.body = shape.body.united(roundedRectPath({45, 36, 10, 6}, 2.5));
            shape.body = shape.body.united(roundedRectPath({46, 91, 8, 8}, 2.5));
            shape.accent = circlePath({50, 39}, 2.6);
            break;
        }
        case WeaponKind::bow: {
            QPainterPath limb;
            limb.moveTo(38, 5);
            limb.cubicTo(52, 10, 70, 26, 70, 50);
            limb.cubicTo(70, 74, 52, 90, 38, 95);
            QPainterPath tips;
            tips.moveTo(38, 5);
            tips.quadTo(33, 4, 31, 9);
            tips.moveTo(38, 95);
            tips.quadTo(33, 96, 31, 91);
            QPainterPath string;
            string.moveTo(36, 7);
            string.lineTo(36, 93);
            QPainterPath arrow;
            arrow.moveTo(20, 50);
            arrow.lineTo(84, 50);
            // The bow's lines are turned into areas before joining, since united() works on filled
            // regions. An open curve would count as the region enclosed by it and its chord.
            shape.body = strokeOf(limb, 7).united(strokeOf(tips, 4)).united(strokeOf(string, 1.8));
            shape.body = shape.body.united(strokeOf(arrow, 2.6));
            shape.body =
                shape.body.united(polygonPath({{96, 50}, {82, 43.5}, {85, 50}, {82, 56.5}}));
            shape.body = shape.body.united(
                polygonPath({{27, 50}, {19, 43}, {14, 43}, {21, 50}, {14, 57}, {19, 57}}));
            shape.body = shape.body.united(roundedRectPath({64.5, 42, 9, 16}, 3));
            shape.accent = circlePath({69, 50}, 2.6);
            // In the design box the arrow points right, not up, so it takes a quarter turn less
            // than the other weapons: -45 also brings it to the upper right.
            shape.tilt = -45;
            break;
        }
        case WeaponKind::catalyst: {
            QPainterPath orb = circlePath({50, 50}, 27);
            QPainterPath shine;
            shine.moveTo(34, 44);
            shine.quadTo(36, 33, 46, 29);
            orb = orb.subtracted(strokeOf(shine, 4.5));
            QTransform turn;
            turn.translate(50, 50);
            turn.rotate(-24);
            turn.translate(-50, -50);
            // Makes an elliptical band around the centre line with semi-axes 46 and 13, `half` to
            // either side of it, then tilts it by -24 degrees. `half` has to stay below 13 or the
            // inner ellipse collapses.
            auto ring = [&](double half) {
                QPainterPath outer, inner;
                outer.addEllipse(QPointF(50, 50), 46 + half, 13 + half);
                inner.addEllipse(QPointF(50, 50), 46 - half, 13 - half);
                return turn.map(outer.subtracted(inner));
            };
            // The ring passes behind the orb above its centre line and in front of it below,
            // with a small gap that separates the front part from the orb.
            const QPainterPath band = ring(1.8);
            // Same centre line as the band but 9 wide instead of 3.6, which leaves a 2.7 wide
            // margin on both sides of it.
            const QPainterPath gap = ring(4.5);
            // The lower half plane is turned with the same transform as the ring, so the split
            // between front and back follows the ring's long axis rather than the horizontal.
            const QPainterPath frontHalf = turn.map(rectPath({-20, 50, 140, 60}));
            const QPainterPath frontBand = band.intersected(frontHalf);
            const QPainterPath backBand = band.subtracted(frontHalf).subtracted(orb);
            // The order matters: the orb first loses the wide groove, then the narrow front band
            // is laid into it. Adding the band before the cut would remove the band as well. The
            // back band has already lost the part that the orb hides.
            shape.body =
                orb.subtracted(gap.intersected(frontHalf)).united(backBand).united(frontBand);
            shape.body =
                shape.body.united(sparklePath({84, 14}, 11)).united(sparklePath({16, 86}, 7));
            shape.accent = circlePath({50, 50}, 9);
            shape.tilt = 0;
            break;
        }
        case WeaponKind::custom: {
            shape.body = sparklePath({46, 54}, 42).united(sparklePath({84, 16}, 14));
            shape.accent = circlePath({46, 54}, 6);
            shape.tilt = 0;
            break;
        }
    }
    return shape;
}

QPainterPath artifactPieceSymbol(ArtifactPiece piece) {
    switch (piece) {
        case ArtifactPiece::flower: {
            QPainterPath petals;
            // One petal, turned about the box centre in steps of 72 degrees. The petals overlap
            // near the middle; united() merges them, whereas merely adding the paths would leave
            // holes there under the default odd-even fill rule.
            for (int i = 0; i < 5; ++i) {
                QPainterPath petal;
                petal.addEllipse(QPointF(50, 27), 14, 23);
                QTransform turn;
                turn.translate(50, 50);
                turn.rotate(72.0 * i);
                turn.translate(-50, -50);
                petals = petals.united(turn.map(petal));
            }
            // Cuts a hole of radius 11 and puts a disc of radius 7 back, which leaves a clear ring
            // 4 wide around the flower's centre.
            return petals.subtracted(circlePath({50, 50}, 11)).united(circlePath({50, 50}, 7));
        }
        case ArtifactPiece::plume: {
            QPainterPath vane;
            vane.moveTo(50, 3);
            vane.cubicTo(74, 18, 76, 58, 56, 82);
            vane.lineTo(50, 84);
            vane.lineTo(44, 82);
            vane.cubicTo(24, 58, 26, 18, 50, 3);
            vane.closeSubpath();
            QPainterPath cuts;
            cuts.moveTo(50, 14);
            cuts.lineTo(50, 80);
            cuts.moveTo(74, 40);
            cuts.lineTo(62, 48);
            cuts.moveTo(27, 54);
            cuts.lineTo(38, 60);
            QPainterPath quill;
            quill.moveTo(50, 80);
            quill.lineTo(50, 97);
            // The quill starts at y = 80, where the central cut ends, and is added after the cuts
            // so that it stays whole. The finished feather then leans 28 degrees clockwise.
            QPainterPath shape = vane.subtracted(strokeOf(cuts, 3)).united(strokeOf(quill, 3.5));
            QTransform turn;
            turn.translate(50, 50);
            turn.rotate(28);
            turn.translate(-50, -50);
            return turn.map(shape);
        }
        case ArtifactPiece::sands: {
            QPainterPath glass;
            glass.moveTo(29, 14);
            glass.lineTo(71, 14);
            glass.cubicTo(71, 36, 55, 44, 55, 50);
            glass.cubicTo(55, 56, 71, 64, 71, 86);
            glass.lineTo(29, 86);
            glass.cubicTo(29, 64, 45, 56, 45, 50);
            glass.cubicTo(45, 44, 29, 36, 29, 14);
            glass.closeSubpath();
            // Only the outline of the glass is kept, so the two sand triangles added below stand
            // out against an empty interior.
            QPainterPath shape = strokeOf(glass, 4.5);
            shape = shape.united(roundedRectPath({20, 5, 60, 10}, 4));
            shape = shape.united(roundedRectPath({20, 85, 60, 10}, 4));
            shape = shape.united(polygonPath({{36, 28}, {64, 28}, {50, 44}}));
            shape = shape.united(polygonPath({{50, 66}, {66, 84}, {34, 84}}));
            return shape;
        }
        case ArtifactPiece::goblet: {
            QPainterPath cup;
            cup.moveTo(22, 8);
            cup.lineTo(78, 8);
            cup.cubicTo(78, 40, 66, 52, 54, 56);
            cup.lineTo(54, 76);
            cup.cubicTo(54, 80, 70, 82, 73, 92);
            cup.lineTo(27, 92);
            cup.cubicTo(30, 82, 46, 80, 46, 76);
            cup.lineTo(46, 56);
            cup.cubicTo(34, 52, 22, 40, 22, 8);
            cup.closeSubpath();
            QPainterPath line;
            line.moveTo(26, 22);
            line.lineTo(74, 22);
            return cup.subtracted(strokeOf(line, 3.5));
        }
        case ArtifactPiece::circlet: {
            QPainterPath crown =
                polygonPath({{12, 76}, {12, 34}, {31, 54}, {50, 20}, {69, 54}, {88, 34}, {88, 76}});
            // The band starts at y = 80 while the crown ends at 76, so a gap of 4 separates them.
            crown = crown.united(roundedRectPath({12, 80, 76, 11}, 3));
            crown = crown.united(circlePath({12, 30}, 6))
                        .united(circlePath({50, 15}, 6.5))
                        .united(circlePath({88, 30}, 6));
            return crown.subtracted(circlePath({50, 64}, 6));
        }
    }
    // Not reached for the five enumerators; it gives a value outside them an empty path.
    return {};
}

// The symbol on an artifact set badge: the five piece symbols, a star and a crescent.
QPainterPath emblemSymbol(int shape) {
    // The number of distinct shapes has to match kEmblemShapes, because setEmblem() takes its
    // shape modulo that constant. With 7 shapes the values are 0 .. 6 and the default branch draws
    // 6. A new shape needs its own case, a new constant and a look at the 84-place repeat that
    // setEmblem() relies on.
    switch (shape) {
        case 0:
            return artifactPieceSymbol(ArtifactPiece::flower);
        case 1:
            return artifactPieceSymbol(ArtifactPiece::plume);
        case 2:
            return artifactPieceSymbol(ArtifactPiece::sands);
        case 3:
            return artifactPieceSymbol(ArtifactPiece::goblet);
        case 4:
            return artifactPieceSymbol(ArtifactPiece::circlet);
        case 5:
            return starPath({50, 53}, 48, 20, 5);
        default:
            // The cut-out circle is smaller and lies up and to the right, so the crescent is
            // thickest at the lower left, at about 27.6 (46 + 21.6 between the centres - 40).
            return circlePath({50, 50}, 46).subtracted(circlePath({68, 38}, 40));
    }
}

QPainterPath avatarSymbol() {
    QPainterPath bust;
    bust.moveTo(12, 96);
    bust.cubicTo(12, 70, 28, 60, 50, 60);
    bust.cubicTo(72, 60, 88, 70, 88, 96);
    bust.closeSubpath();
    return bust.united(circlePath({50, 32}, 20));
}

// Matches the slot exactly, and whatever is not one of the five combat slots gets the passive seal
// at the end. An unknown slot is therefore drawn without an error, and its label from
// talentLabel() is what tells it apart.
QPainterPath talentSymbol(const std::string& slot, const CharacterInfo& character) {
    if (slot == "combat1")
        return fitInto(weaponShape(character.weapon).body, {4, 4, 92, 92},
                       weaponShape(character.weapon).tilt);
    if (slot == "combat2") return elementSymbol(character.element);
    if (slot == "combat3") {
        return starPath({50, 50}, 48, 22, 8)
            .subtracted(circlePath({50, 50}, 15))
            .united(circlePath({50, 50}, 9));
    }
    if (slot == "combatsp") {
        QPainterPath chevrons;
        // Two chevrons pointing right, 28 apart. The "combatju" case below is the same idea
        // pointing up.
        for (double x : {24.0, 52.0}) {
            chevrons.moveTo(x, 20);
            chevrons.lineTo(x + 24, 50);
            chevrons.lineTo(x, 80);
        }
        return strokeOf(chevrons, 12);
    }
    if (slot == "combatju") {
        QPainterPath chevrons;
        for (double y : {28.0, 56.0}) {
            chevrons.moveTo(20, y + 24);
            chevrons.lineTo(50, y);
            chevrons.lineTo(80, y + 24);
        }
        return strokeOf(chevrons, 12);
    }
    // Passive talents: a hexagonal seal with a small star.
    QPainterPath hexagon = polygonPath({{50, 6}, {88, 28}, {88, 72}, {50, 94}, {12, 72}, {12, 28}});
    return strokeOf(hexagon, 8).united(starPath({50, 50}, 22, 9, 5));
}

QString talentLabel(const std::string& slot) {
    if (slot == "combat1") return QStringLiteral("NA");
    if (slot == "combat2") return QStringLiteral("E");
    if (slot == "combat3") return QStringLiteral("Q");
    if (slot == "combatsp") return QStringLiteral("SP");
    if (slot == "combatju") return QStringLiteral("J");
    // 7 is the length of "passive", so "passive2" becomes "P2" and a bare "passive" becomes "P".
    // Slots with no rule here are shown as they are, in upper case.
    if (slot.starts_with("passive"))
        return QStringLiteral("P") + QString::fromStdString(slot.substr(7));
    return QString::fromStdString(slot).toUpper();
}

// Star figures behind the constellation numbers, in a unit circle.
const std::vector<std::vector<QPointF>>& constellationFigures() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. paintConstellation() picks entry number - 1 and needs six entries here;
    // negative y is up.
    static const std::vector<std::vector<QPointF>> kFigures = {
        {{-0.62, -0.38}, {-0.3, -0.62}, {0.12, -0.66}, {0.5, -0.45}, {0.66, -0.08}},
        {{-0.7, 0.1}, {-0.5, -0.45}, {0.0, -0.7}, {0.45, -0.52}, {0.62, 0.28}, {0.35, 0.6}},
        {{-0.55, 0.5}, {-0.66, -0.1}, {-0.3, -0.6}, {0.3, -0.62}, {0.66, -0.2}, {0.58, 0.38}},
        {{-0.64, -0.3}, {-0.2, -0.66}, {0.4, -0.58}, {0.7, 0.0}, {0.4, 0.55}, {-0.1, 0.68}},
        {{-0.48, -0.56},
         {0.05, -0.7},
         {0.56, -0.46},
         {0.66, 0.12},
         {0.2, 0.62},
         {-0.45, 0.55},
         {-0.7, 0.0}},
        {{-0.3, -0.66},
         {0.3, -0.66},
         {0.68, -0.18},
         {0.55, 0.42},
         {0.0, 0.7},
         {-0.55, 0.42},
         {-0.68, -0.18}},
    };
    return kFigures;
}

// ---------------------------------------------------------------------------------------------
// Pieces used by several kinds of picture

QImage blank(int w, int h) {
    // A new QImage holds undefined pixels, so it has to be cleared; areas that are not painted,
    // such as those outside rounded corners, stay transparent.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void setupPainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void drawStars(QPainter& p, int count, QPointF centre, double size, const QColor& colour) {
    if (count <= 0) return;
    // `size` is a star's outer diameter and neighbours stand 1.18 diameters apart, so stars do not
    // overlap and can simply be added to one path. Five stars of size 20 around x = 128 have a gap
    // of 23.6 and centres from 80.8 to 175.2.
    const double gap = size * 1.18;
    const double left = centre.x() - gap * (count - 1) / 2;
    QPainterPath stars;
    for (int i = 0; i < count; ++i)
        stars.addPath(starPath({left + gap * i, centre.y()}, size / 2, size / 4.6, 5));
    fillWithShadow(p, stars, colour, {0, size * 0.08}, 60);
}

// Backgrounds vary along the diagonal only (their colour depends on x + y), so every pixel row
// is the row above shifted by one pixel and the PNG files stay small.
QLinearGradient diagonal(double length, std::initializer_list<std::pair<double, QColor>> stops) {
    // The gradient line ends at (length / 2, length / 2), which makes the position of a pixel (x +
    // y) / length. Passing width + height puts stop 1 at the bottom right corner: on the 640 x 360
    // splash, (640, 360) gives 1000 / 1000.
    QLinearGradient gradient(0, 0, length / 2, length / 2);
    for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
    return gradient;
}

// Soft light bands running along the diagonal.
void drawDiagonalBands(QPainter& p, double width, double height, double first, double step,
                       double bandWidth, int alpha) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kWhite, alpha));
    // x is the band's left end on the top edge; its foot is `height` further left, so x + y is
    // constant along its sides and the row-shift property of the background is kept. That slant is
    // also why x runs up to width + height: bands starting right of the picture still cross its
    // lower part. `step` must be above zero or the loop does not end. The painter is left without
    // a pen, which the callers' next shapes depend on.
    for (double x = first; x < width + height; x += step)
        p.drawPath(polygonPath(
            {{x, 0}, {x + bandWidth, 0}, {x + bandWidth - height, height}, {x - height, height}}));
}

QColor rarityStarColour(int rarity) {
    return rarity >= 5 ? QColor(0xFFFFE082) : rarity == 4 ? QColor(0xFFE1BEE7) : QColor(0xFFE3F2FD);
}

// ---------------------------------------------------------------------------------------------
// Kinds of picture

QImage paintPortrait(const CharacterInfo& c) {
    // Layers go on from back to front: gradient, bands, pale element symbol, initials, stars,
    // edge. The clip keeps the first ones within the rounded tile.
    const int size = 256;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    const Swatch s = swatchOf(c.element);
    const QPainterPath frame = roundedRectPath({0, 0, 256, 256}, 40);
    p.setClipPath(frame);

    p.fillRect(image.rect(), diagonal(2 * size, {{0, mix(s.primary, kWhite, 0.4)},
                                                 {0.5, s.primary},
                                                 {1, mix(s.shade700, kBlack, 0.15)}}));
    drawDiagonalBands(p, size, size, 150, 70, 22, 16);
    p.setBrush(withAlpha(kWhite, 38));
    // The target ends at 268, beyond the 256 pixel canvas, so the symbol is deliberately cropped
    // at the lower right.
    p.drawPath(designInto(elementSymbol(c.element), {150, 150, 118, 118}));

    // The custom character ignores its name and shows a fixed text, set smaller because it has
    // three letters instead of at most two.
    const QString initials = c.custom ? QStringLiteral("DIY") : initialsOf(c.name);
    fillWithShadow(p, textPath(initials, c.custom ? 78 : 104, true, {128, 116}, 210), kWhite,
                   {0, 4}, 55);
    drawStars(p, c.rarity, {128, 206}, 20, rarityStarColour(c.rarity));

    // A thin inner edge gives the rounded tile some depth.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    // A pen 3 wide on a path inset by 1.5 covers exactly the outer 3 pixels of the tile. The
    // radius shrinks by the same 1.5, from 40 to 38.5, to stay parallel to the corner.
    p.setPen(QPen(withAlpha(kWhite, 70), 3));
    p.drawPath(roundedRectPath({1.5, 1.5, 253, 253}, 38.5));
    return image;
}

QImage paintSplash(const CharacterInfo& c) {
    const int w = 640, h = 360;
    QImage image = blank(w, h);
    QPainter p(&image);
    setupPainter(p);
    const Swatch s = swatchOf(c.element);

    p.fillRect(image.rect(), diagonal(w + h, {{0, mix(s.shade700, kBlack, 0.2)},
                                              {0.45, s.primary},
                                              {1, mix(s.primary, kWhite, 0.45)}}));
    drawDiagonalBands(p, w, h, 360, 120, 44, 14);
    // A few soft discs, placed by the character's id.
    const uint32_t seed = hashOf(c.id);
    p.setBrush(withAlpha(kWhite, 16));
    for (int i = 0; i < 4; ++i) {
        const double cx = 330 + ((seed >> (i * 5)) % 290);
        const double cy = 30 + ((seed >> (i * 3 + 2)) % 300);
        const double r = 12 + ((seed >> (i * 4 + 1)) % 30);
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
    p.setBrush(withAlpha(kWhite, 40));
    p.drawPath(designInto(elementSymbol(c.element), {360, 40, 280, 280}));

    const QString initials = c.custom ? QStringLiteral("DIY") : initialsOf(c.name);
    // With left alignment, 48 is where the first letter begins, not a centre. The longest initials
    // shrink to 340 wide.
    fillWithShadow(p, textPath(initials, 150, true, {48, 150}, 340, Qt::AlignLeft), kWhite, {0, 5},
                   55);
    fillWithShadow(
        p, textPath(QString::fromStdString(c.name), 36, true, {52, 250}, 540, Qt::AlignLeft),
        kWhite, {0, 2}, 60);
    // The stars start under the name: centre of a row of `rarity` stars 26 wide, 1.18 apart.
    const double starSize = 26;
    // 1.18 must equal the spacing in drawStars(), which centres the row. For five stars the centre
    // is 52 + 13 + 61.36 = 126.36; drawStars() goes back by 61.36, so the first star is centred on
    // 65 and its left edge is at 52. With a rarity of 0 or less nothing is drawn.
    drawStars(p, c.rarity, {52 + starSize / 2 + starSize * 1.18 * (c.rarity - 1) / 2, 300},
              starSize, rarityStarColour(c.rarity));
    return image;
}

QImage paintWeapon(const ImageJob& job) {
    const WeaponInfo& weapon = job.weapon;
    const int size = 256;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    QColor from, to;
    // Rarities from 5 up share the first pair of colours, and those below 3 share the last.
    if (weapon.rarity >= 5) {
        from = QColor(0xFFFFCC66), to = QColor(0xFFC2571A);
    } else if (weapon.rarity == 4) {
        from = QColor(0xFFC3A6FF), to = QColor(0xFF5E35B1);
    } else if (weapon.rarity == 3) {
        from = QColor(0xFF81C7F7), to = QColor(0xFF1565C0);
    } else {
        from = QColor(0xFFCFD8DC), to = QColor(0xFF616161);
    }
    const QPainterPath frame = roundedRectPath({0, 0, 256, 256}, 40);
    p.setClipPath(frame);
    p.fillRect(image.rect(), diagonal(2 * size, {{0, from}, {0.5, mix(from, to, 0.45)}, {1, to}}));
    drawDiagonalBands(p, size, size, 160, 80, 26, 18);
    // A soft halo behind the weapon.
    p.setBrush(withAlpha(kWhite, 28));
    // Two faint discs with one centre: where they overlap the light adds up, which gives a
    // brighter middle without a gradient.
    p.drawEllipse(QPointF(128, 98), 84, 84);
    p.setBrush(withAlpha(kWhite, 22));
    p.drawEllipse(QPointF(128, 98), 58, 58);

    const WeaponShape shape = weaponShape(weapon.kind);
    // Place body and accent with the same mapping: fit the body, reuse its transform.
    QTransform rotate;
    rotate.rotate(shape.tilt);
    const QRectF box = rotate.map(shape.body).boundingRect();
    // The weapon sits in the upper part; its short name below tells weapons of a kind apart.
    const QRectF target(52, 16, 152, 152);
    // Same fit as in fitInto(), written out here because the transform itself is needed twice.
    // Calling fitInto() on the accent would enlarge the tiny gem to fill the whole target.
    const double scale = std::min(target.width() / box.width(), target.height() / box.height());
    QTransform place;
    place.translate(target.center().x(), target.center().y());
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    const QPainterPath body = place.map(rotate.map(shape.body));
    const QPainterPath accent = place.map(rotate.map(shape.accent));

    // Set in picture coordinates, so the shine runs from top left to bottom right whatever the
    // weapon's tilt.
    QLinearGradient metal(target.topLeft(), target.bottomRight());
    metal.setColorAt(0, kWhite);
    metal.setColorAt(1, QColor(0xFFE3E8EE));
    p.setBrush(withAlpha(kBlack, 55));
    p.drawPath(body.translated(3, 5));
    p.setBrush(metal);
    p.setPen(QPen(withAlpha(kBlack, 70), 1.5));
    p.drawPath(body);
    static const QRgb kGems[] = {0xFFE53935, 0xFF1E88E5, 0xFF43A047, 0xFF8E24AA,
                                 0xFFFFB300, 0xFF00ACC1, 0xFFD81B60};
    // The unsigned remainder picks one of the seven colours, so the index is in range for any id.
    // Weapons can share a gem colour; telling them apart is the label's task.
    const QColor gem(kGems[hashOf(weapon.id) % std::size(kGems)]);
    p.setPen(QPen(withAlpha(kBlack, 90), 1.2));
    p.setBrush(gem);
    p.drawPath(accent);

    p.setPen(Qt::NoPen);
    if (!job.label.empty())
        fillWithShadow(p, textPath(QString::fromStdString(job.label), 44, true, {128, 196}, 200),
                       kWhite, {0, 2.5}, 80);
    drawStars(p, weapon.rarity, {128, 234}, 17, kWhite);
    // The clip has to go before the edge is drawn, so that the stroke's outer side is smoothed
    // once, by its own antialiasing, and not also trimmed by the clip.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(kWhite, 80), 3));
    p.drawPath(roundedRectPath({1.5, 1.5, 253, 253}, 38.5));
    return image;
}

QImage paintTalent(const ImageJob& job) {
    const int size = 96;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    const Swatch s = swatchOf(job.character.element);
    // The disc covers values of x + y from about 30 to 162 out of 192, that is positions 0.15 to
    // 0.85. Stops at 0.1 and 0.9 therefore show nearly the full colour range, while stops at the
    // corners would waste part of it.
    const QLinearGradient fill = diagonal(2 * size, {{0.1, mix(s.primary, kWhite, 0.35)},
                                                     {0.5, s.primary},
                                                     {0.9, mix(s.shade700, kBlack, 0.2)}});
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(48, 48), 47, 47);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(kWhite, 110), 2));
    p.drawEllipse(QPointF(48, 48), 43.5, 43.5);

    // The symbol takes rows 16 to 58, which leaves room below for the label centred on row 72.
    // designInto() keeps the symbols' designed sizes relative to each other.
    const QPainterPath symbol = designInto(talentSymbol(job.slot, job.character), {27, 16, 42, 42});
    fillWithShadow(p, symbol, kWhite, {0, 1.5}, 60);
    fillWithShadow(p, textPath(talentLabel(job.slot), 15, true, {48, 72}, 44), kWhite, {0, 1}, 70);
    return image;
}

QImage paintConstellation(const ImageJob& job) {
    const int size = 96;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    const Swatch s = swatchOf(job.character.element);
    const QLinearGradient fill = diagonal(
        2 * size, {{0.1, mix(s.shade700, s.primary, 0.3)}, {0.9, mix(s.shade700, kBlack, 0.6)}});
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(48, 48), 47, 47);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(mix(s.primary, kWhite, 0.45), 2.5));
    p.drawEllipse(QPointF(48, 48), 45, 45);

    // "c3" gives 3. A slot shorter than two characters, or one without digits after its first
    // character, gives 0.
    const int number = job.slot.size() >= 2 ? std::atoi(job.slot.c_str() + 1) : 0;
    const auto& figures = constellationFigures();
    // Clamping keeps the index valid for any number: 0 uses the first figure and 9 the last. The
    // label below still shows the unclamped number.
    const auto& figure = figures[static_cast<size_t>(std::clamp(number, 1, 6) - 1)];
    QPainterPath lines;
    for (size_t i = 0; i < figure.size(); ++i) {
        QPointF pt(48 + 40 * figure[i].x(), 48 + 40 * figure[i].y());
        if (i == 0) {
            lines.moveTo(pt);
        } else {
            lines.lineTo(pt);
        }
    }
    // The brush is still Qt::NoBrush from the ring above. With a brush set, drawPath() would fill
    // the area between this open line and its chord.
    p.setPen(QPen(withAlpha(kWhite, 90), 1.2));
    p.drawPath(lines);
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < figure.size(); ++i) {
        p.setBrush(withAlpha(kWhite, 210));
        // Drawn after the lines so that the sparkles cover the joints. Even points get the larger
        // size.
        p.drawPath(
            sparklePath({48 + 40 * figure[i].x(), 48 + 40 * figure[i].y()}, i % 2 ? 3.2 : 4.4));
    }
    // "c3" is shown as "C3". When no number was found, the slot's own text is shown so that the
    // icon is not blank.
    const QString label =
        number > 0 ? QStringLiteral("C%1").arg(number) : QString::fromStdString(job.slot).toUpper();
    fillWithShadow(p, textPath(label, 30, true, {48, 50}, 64), kWhite, {0, 1.5}, 80);
    return image;
}

// A symbol on a transparent square, with a light halo so it reads on dark backgrounds too.
QImage paintSymbolIcon(const QPainterPath& design, const QColor& top, const QColor& bottom,
                       const QColor& halo) {
    const int size = 128;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    // fitInto() gives symbols with different design margins the same overall extent of 104. The 12
    // pixel border leaves room for the halo.
    const QPainterPath symbol = fitInto(design, {12, 12, 104, 104});
    // The pen is centred on the outline, so 3 of its 6 pixels show outside the symbol, and also
    // inside its holes. The inner half is covered when the symbol is drawn on top.
    p.setPen(QPen(halo, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(halo);
    p.drawPath(symbol);
    // Runs over the same rows as the fit target, 12 to 116, so a symbol of full height gets the
    // whole range from `top` to `bottom`.
    QLinearGradient fill(0, 12, 0, 116);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(symbol);
    return image;
}

QImage paintElementIcon(Element element) {
    const Swatch s = swatchOf(element);
    return paintSymbolIcon(elementSymbol(element), mix(s.primary, kWhite, 0.25), s.shade700,
                           withAlpha(kWhite, 220));
}

QImage paintArtifactSet(const ImageJob& job) {
    const int size = 128;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    const SetEmblem emblem = setEmblem(job.emblem);
    const QColor hue(emblem.hue);
    // The centre lies up and to the left of the disc's middle, which makes the flat disc look
    // slightly domed.
    QRadialGradient fill(QPointF(52, 44), 80);
    fill.setColorAt(0, mix(hue, kWhite, 0.35));
    fill.setColorAt(1, mix(hue, kBlack, 0.25));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(64, 64), 60, 60);
    QLinearGradient gold(0, 4, 0, 124);
    gold.setColorAt(0, QColor(0xFFFFE082));
    gold.setColorAt(1, QColor(0xFFB8860B));
    p.setBrush(Qt::NoBrush);
    // At radius 59 the ring covers 57 to 61 and so hides the rim of the disc, which ends at 60.
    p.setPen(QPen(QBrush(gold), 4));
    p.drawEllipse(QPointF(64, 64), 59, 59);

    const QPainterPath symbol = designInto(emblemSymbol(emblem.shape), {38, 18, 52, 52});
    fillWithShadow(p, symbol, withAlpha(kWhite, 235), {0, 2}, 60);
    fillWithShadow(p, textPath(QString::fromStdString(job.label), 26, true, {64, 92}, 70), kWhite,
                   {0, 1.5}, 70);
    return image;
}

QImage paintAppIcon(int variant) {
    const int size = 256;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    struct Scheme {
        QRgb from, to, accent;
    };
    static const Scheme kSchemes[] = {
        {0xFF5C6BC0, 0xFF311B92, 0xFFFFD54F},
        {0xFFFFB74D, 0xFFD84315, 0xFFFFFFFF},
        {0xFF4DD0E1, 0xFF00695C, 0xFFFFF59D},
        {0xFF546E7A, 0xFF212121, 0xFFFFC107},
    };
    // Variants from 4 up start over, so 5 looks like 1. The value must not be negative, because %
    // keeps the sign and the index would fall before the array.
    const Scheme& scheme = kSchemes[variant % 4];
    p.setClipPath(roundedRectPath({0, 0, 256, 256}, 56));
    QLinearGradient background(0, 0, size, size);
    background.setColorAt(0, QColor(scheme.from));
    background.setColorAt(1, QColor(scheme.to));
    p.fillRect(image.rect(), background);
    QRadialGradient glow(QPointF(80, 60), 200);
    glow.setColorAt(0, withAlpha(kWhite, 70));
    glow.setColorAt(1, withAlpha(kWhite, 0));
    p.fillRect(image.rect(), glow);

    // Rising bars of damage with a blade across them.
    p.setPen(Qt::NoPen);
    // Bar heights in pixels. Subtracting them from 206 puts the bars on a common base line, with
    // tops at 146, 106 and 56, and each bar is more opaque than the one to its left (alpha 150,
    // 185, 220).
    const double bars[] = {60, 100, 150};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(withAlpha(kWhite, 150 + 35 * i));
        p.drawPath(roundedRectPath({52.0 + i * 54, 206 - bars[i], 40, bars[i]}, 8));
    }
    const WeaponShape sword = weaponShape(WeaponKind::sword);
    const QPainterPath blade = fitInto(sword.body, {40, 30, 170, 170}, 45);
    p.setBrush(withAlpha(kBlack, 70));
    p.drawPath(blade.translated(3, 5));
    p.setBrush(QColor(scheme.accent));
    p.drawPath(blade);
    p.setBrush(kWhite);
    p.drawPath(sparklePath({200, 60}, 20));
    return image;
}

// A wide wordmark, drawn between the middle of its canvas and just short of its right edge, so
// that the footer's text to its left and the small mark to its right on the card stay clear: a
// rounded star badge, then "PLAYER" over "SHOWCASE".
QImage paintShowcaseLogo() {
    const int width = 600;
    const int height = 140;
    QImage image = blank(width, height);
    QPainter p(&image);
    setupPainter(p);
    const QRectF badge(340, 26, 84, 84);
    QLinearGradient fill(badge.topLeft(), badge.bottomRight());
    fill.setColorAt(0, QColor(0xFFFFD54F));
    fill.setColorAt(1, QColor(0xFFFF8F00));
    fillWithShadow(p, roundedRectPath(badge, 20), fill, {0, 3}, 60);
    // No pen is set in this function: fillWithShadow() above has already switched it off, so the
    // star gets no outline.
    p.setBrush(kWhite);
    p.drawPath(starPath(badge.center(), 30, 13, 5));
    // Each word is shrunk on its own to at most 130 wide, so both end by x = 566 on the 600 wide
    // canvas, and their letter heights can differ.
    fillWithShadow(p, textPath(QStringLiteral("PLAYER"), 38, true, {436, 50}, 130, Qt::AlignLeft),
                   kWhite, {0, 2}, 70);
    fillWithShadow(p, textPath(QStringLiteral("SHOWCASE"), 38, true, {436, 94}, 130, Qt::AlignLeft),
                   QColor(0xFFFFE082), {0, 2}, 70);
    return image;
}

// The program's own mark: three rising bars and a spark on a dark rounded square.
QImage paintCardMark() {
    const int size = 128;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    QLinearGradient background(0, 0, size, size);
    background.setColorAt(0, QColor(0xFF5C6BC0));
    background.setColorAt(1, QColor(0xFF311B92));
    // A new QPainter starts with a thin black pen, which would outline the square and the bars.
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawPath(roundedRectPath({0, 0, 128, 128}, 28));
    const double bars[] = {30, 52, 78};
    // Bars share the base line y = 104 and have their tops at 74, 52 and 26. Alpha rises from 160
    // to 240; more or steeper steps must stay within 255.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(withAlpha(kWhite, 160 + 40 * i));
        p.drawPath(roundedRectPath({24.0 + i * 28, 104 - bars[i], 20, bars[i]}, 5));
    }
    p.setBrush(QColor(0xFFFFD54F));
    p.drawPath(sparklePath({100, 28}, 16));
    return image;
}

QImage paintPlaceholder(const std::string& label) {
    const int size = 256;
    QImage image = blank(size, size);
    QPainter p(&image);
    setupPainter(p);
    p.setClipPath(roundedRectPath({0, 0, 256, 256}, 32));
    QLinearGradient background(0, 0, 0, size);
    background.setColorAt(0, QColor(0xFFECEFF1));
    background.setColorAt(1, QColor(0xFFCFD8DC));
    p.fillRect(image.rect(), background);
    p.setPen(QPen(QColor(0xFF90A4AE), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(68, 50, 120, 96), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF90A4AE));
    p.drawPath(polygonPath({{80, 134}, {112, 92}, {134, 118}, {150, 102}, {176, 134}}));
    p.drawEllipse(QPointF(156, 76), 11, 11);
    QString word = QString::fromStdString(label);
    // Asset-style names read as words this way. textPath() then shrinks a long one to 220 wide, so
    // a full path used as the label comes out small but complete.
    word.replace(QLatin1Char('_'), QLatin1Char(' '));
    p.setBrush(QColor(0xFF546E7A));
    p.drawPath(textPath(word, 26, true, {128, 192}, 220));
    return image;
}

}  // namespace

SetEmblem setEmblem(int place) {
    // Consecutive hues lie far apart on the colour wheel so that neighbours never look alike.
    // Twelve hues and seven shapes share no factor, so a pair repeats only after 84 places.
    static constexpr QRgb kHues[] = {0xFF3949AB, 0xFFEF6C00, 0xFF00897B, 0xFFC62828,
                                     0xFF0277BD, 0xFF6A1B9A, 0xFF558B2F, 0xFFAD1457,
                                     0xFF00838F, 0xFF4E342E, 0xFF283593, 0xFFD84315};
    // Ties the repeat length of 84 and the shapes in emblemSymbol() to these two counts. For
    // example, place 13 gives hue 1 and shape 6, and place 84 gives hue 0 and shape 0 again, like
    // place 0.
    static_assert(std::size(kHues) == 12 && kEmblemShapes == 7);
    // Negative places are treated as 0. Without this the signed remainder for the shape could be
    // negative, and the one for the hue would be taken from a huge unsigned number.
    const int index = std::max(0, place);
    return {kHues[index % std::size(kHues)], index % kEmblemShapes};
}

void chooseFont() {
    // Needs a running QGuiApplication, because the font database belongs to it. The first listed
    // family that is installed wins; if none is, the application's default font is used. The
    // chosen font shapes all text, so machines with different fonts produce different image bytes.
    const QStringList families = QFontDatabase::families();
    for (const char* wanted : {"Noto Sans CJK JP", "Noto Sans CJK SC", "DejaVu Sans"}) {
        if (families.contains(QLatin1String(wanted))) {
            gFontFamily = QLatin1String(wanted);
            return;
        }
    }
    gFontFamily = QGuiApplication::font().family();
}

// The switch has no default, so a compiler can warn when a new ImageKind lacks a case. A kind that
// does get past it ends up as the placeholder picture.
QImage paint(const ImageJob& job) {
    switch (job.kind) {
        case ImageKind::portrait:
            return paintPortrait(job.character);
        case ImageKind::splash:
            return paintSplash(job.character);
        case ImageKind::weapon:
            return paintWeapon(job);
        case ImageKind::talent:
            return paintTalent(job);
        case ImageKind::constellation:
            return paintConstellation(job);
        case ImageKind::elementIcon:
            return paintElementIcon(job.element);
        case ImageKind::weaponTypeIcon: {
            const WeaponShape shape = weaponShape(job.weaponKind);
            // This first fit is there to turn the body by its tilt, as paintSymbolIcon() fits
            // again without rotating. The accent is left out, so the icon is a single silhouette.
            return paintSymbolIcon(fitInto(shape.body, {0, 0, 100, 100}, shape.tilt), kSlate,
                                   kSlateDark, withAlpha(kWhite, 200));
        }
        case ImageKind::artifactPiece:
            return paintSymbolIcon(artifactPieceSymbol(job.piece), kSlate, kSlateDark,
                                   withAlpha(kWhite, 200));
        case ImageKind::artifactSet:
            return paintArtifactSet(job);
        case ImageKind::appIcon:
            return paintAppIcon(job.variant);
        case ImageKind::avatarIcon:
            return paintSymbolIcon(avatarSymbol(), kSlate, kSlateDark, withAlpha(kWhite, 200));
        case ImageKind::showcaseLogo:
            return paintShowcaseLogo();
        case ImageKind::cardMark:
            return paintCardMark();
        case ImageKind::placeholder:
            break;
    }
    // Without a label the picture shows the image path, so it can be traced back to the job that
    // asked for it.
    return paintPlaceholder(job.label.empty() ? job.path : job.label);
}

}  // namespace artgen
