/*
 * Paints a glyph as vector strokes on a transparent pixmap and wraps it in a QIcon. glyphIcon
 * prepares the painter: it scales to grid units, sets a round pen in the wanted colour and no
 * brush, then finds the glyph's row in kGlyphs and calls the function there. The drawing functions
 * keep no state and rely on that setup; the filled glyphs take their colour from the pen. A new
 * glyph needs an enum value, a drawing function and a table row.
 */
#include "app/widgets/glyph_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

// Every glyph is drawn on a 24-unit grid; the pixmap is scaled for crisp output.
constexpr int kGrid = 24;
// 24 units times 4 gives a pixmap of 96 by 96 pixels.
constexpr int kScale = 4;

using Draw = void (*)(QPainter&);

void bell(QPainter& p) {
    QPainterPath path;
    path.moveTo(6, 17);
    path.lineTo(6, 11);
    // Two curves mirrored about x = 12 make the dome, meeting at its top (12, 4.5).
    path.cubicTo(6, 7, 8.5, 4.5, 12, 4.5);
    path.cubicTo(15.5, 4.5, 18, 7, 18, 11);
    path.lineTo(18, 17);
    path.lineTo(20, 19);
    path.lineTo(4, 19);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(10, 21.5), QPointF(14, 21.5));
}

void web(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The narrow ellipse shares the circle's height, so it touches it at top and bottom like a
    // meridian.
    p.drawEllipse(QPointF(12, 12), 4, 9);
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
}

void film(QPainter& p) {
    p.drawRoundedRect(QRectF(4, 3, 16, 18), 1.5, 1.5);
    p.drawLine(QPointF(8, 3), QPointF(8, 21));
    p.drawLine(QPointF(16, 3), QPointF(16, 21));
    // Three rungs cut each side strip into four equal holes 4.5 units high: 3, 7.5, 12, 16.5, 21.
    for (double y : {7.5, 12.0, 16.5}) {
        p.drawLine(QPointF(4, y), QPointF(8, y));
        p.drawLine(QPointF(16, y), QPointF(20, y));
    }
}

void trophy(QPainter& p) {
    QPainterPath cup;
    cup.moveTo(7, 4);
    cup.lineTo(17, 4);
    cup.lineTo(17, 9);
    cup.cubicTo(17, 12.5, 14.5, 14.5, 12, 14.5);
    cup.cubicTo(9.5, 14.5, 7, 12.5, 7, 9);
    cup.closeSubpath();
    p.drawPath(cup);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. From 90 a sweep
    // of 180 gives the left half of the box; from -90 it gives the right half. So both handles
    // open towards the cup.
    p.drawArc(QRectF(3, 5, 5, 6), 90 * 16, 180 * 16);
    p.drawArc(QRectF(16, 5, 5, 6), -90 * 16, 180 * 16);
    p.drawLine(QPointF(12, 14.5), QPointF(12, 18));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void toolCase(QPainter& p) {
    p.drawRoundedRect(QRectF(3, 8, 18, 12), 1.5, 1.5);
    p.drawRect(QRectF(9, 5, 6, 3));
    p.drawLine(QPointF(3, 13), QPointF(21, 13));
    // The clasp straddles the seam at y = 13; with no brush set, the seam stays visible through
    // it.
    p.drawRect(QRectF(10.5, 12, 3, 3));
}

void language(QPainter& p) {
    // A speech-bubble letter pair: "A" over a stroke, the sign for translation.
    p.drawLine(QPointF(3, 6), QPointF(13, 6));
    p.drawLine(QPointF(8, 4), QPointF(8, 6));
    QPainterPath stroke;
    stroke.moveTo(11, 6);
    stroke.cubicTo(10, 10, 7, 13, 4, 15);
    p.drawPath(stroke);
    p.drawLine(QPointF(6, 9), QPointF(11, 14));
    p.drawLine(QPointF(12, 21), QPointF(16.5, 10));
    p.drawLine(QPointF(16.5, 10), QPointF(21, 21));
    // The crossbar ends on the legs: at y = 17 the left leg is at 12 + 4.5 * 4 / 11, about 13.6,
    // and the right one mirrors it at 19.4.
    p.drawLine(QPointF(13.6, 17), QPointF(19.4, 17));
}

void appShortcut(QPainter& p) {
    p.drawRoundedRect(QRectF(6, 2, 12, 20), 2, 2);
    p.drawLine(QPointF(10, 14), QPointF(15, 9));
    // Both barbs run 4 units back from the arrow's tip at (15, 9), one level and one upright.
    p.drawLine(QPointF(11, 9), QPointF(15, 9));
    p.drawLine(QPointF(15, 9), QPointF(15, 13));
}

void phone(QPainter& p) {
    // The same outline as in appShortcut, so the two glyphs show the same device.
    p.drawRoundedRect(QRectF(6, 2, 12, 20), 2, 2);
    p.drawLine(QPointF(10.5, 19), QPointF(13.5, 19));
}

void widgets(QPainter& p) {
    p.drawRect(QRectF(4, 4, 6.5, 6.5));
    p.drawRect(QRectF(4, 13.5, 6.5, 6.5));
    p.drawRect(QRectF(13.5, 13.5, 6.5, 6.5));
    // A square stood on its corner around (16.75, 6.75). Its half diagonal of 4.25 gives sides of
    // about 6, close to the 6.5 of the other squares.
    QPolygonF diamond(
        {QPointF(16.75, 2.5), QPointF(21, 6.75), QPointF(16.75, 11), QPointF(12.5, 6.75)});
    p.drawPolygon(diamond);
}

void help(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    QPainterPath hook;
    hook.moveTo(9.5, 9.5);
    hook.cubicTo(9.5, 7.5, 11, 6.8, 12, 6.8);
    hook.cubicTo(13.5, 6.8, 14.6, 7.8, 14.6, 9.2);
    hook.cubicTo(14.6, 11.4, 12, 11.6, 12, 13.8);
    p.drawPath(hook);
    // The pen's round cap turns a point into a dot as wide as the stroke, 1.8 units.
    p.drawPoint(QPointF(12, 17));
}

void share(QPainter& p) {
    // Three nodes, one passing to the other two.
    p.drawLine(QPointF(8.2, 10.9), QPointF(15.8, 6.6));
    // The lines end about 2.5 units from the node centres, just at the circles of radius 2.6. The
    // circles are not filled, so a line drawn to a centre would show inside.
    p.drawLine(QPointF(8.2, 13.1), QPointF(15.8, 17.4));
    p.drawEllipse(QPointF(18, 5.5), 2.6, 2.6);
    p.drawEllipse(QPointF(6, 12), 2.6, 2.6);
    p.drawEllipse(QPointF(18, 18.5), 2.6, 2.6);
}

void list(QPainter& p) {
    for (double y : {6.0, 12.0, 18.0}) {
        // Bullets are single points, made round by the pen's cap.
        p.drawPoint(QPointF(4.5, y));
        p.drawLine(QPointF(8.5, y), QPointF(20, y));
    }
}

void paste(QPainter& p) {
    // A clipboard: the board with its clip over the top edge.
    p.drawRoundedRect(QRectF(5, 4.5, 14, 17), 1.5, 1.5);
    p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
    p.drawLine(QPointF(9, 16), QPointF(15, 16));
}

void save(QPainter& p) {
    // A floppy disk: the cut corner, the shutter and the label.
    QPainterPath body;
    body.moveTo(4, 4);
    // Stopping at 16.5 and going on from (20, 7.5) cuts the corner by 3.5 units each way.
    body.lineTo(16.5, 4);
    body.lineTo(20, 7.5);
    body.lineTo(20, 20);
    body.lineTo(4, 20);
    body.closeSubpath();
    p.drawPath(body);
    p.drawRect(QRectF(8, 4, 7, 4.5));
    p.drawEllipse(QPointF(12, 14.5), 2.5, 2.5);
}

void link(QPainter& p) {
    // Two chain links joined by a bar.
    p.drawArc(QRectF(2.5, 8, 8, 8), 90 * 16, 180 * 16);
    // The straight sides start at x = 6.5, the middle of the arc's box, where the half circle
    // ends; the right link does the same at 17.5.
    p.drawLine(QPointF(6.5, 8), QPointF(10, 8));
    p.drawLine(QPointF(6.5, 16), QPointF(10, 16));
    p.drawArc(QRectF(13.5, 8, 8, 8), -90 * 16, 180 * 16);
    p.drawLine(QPointF(14, 8), QPointF(17.5, 8));
    p.drawLine(QPointF(14, 16), QPointF(17.5, 16));
    p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
}

void copy(QPainter& p) {
    // A sheet in front of the one it copies.
    QPainterPath back;
    // Only the left and top edges are drawn: the front sheet has no fill to hide the rest.
    back.moveTo(5, 17);
    back.lineTo(5, 4);
    back.lineTo(15, 4);
    p.drawPath(back);
    p.drawRoundedRect(QRectF(8.5, 7.5, 11, 14), 1.5, 1.5);
}

void download(QPainter& p) {
    // An arrow down onto a tray.
    p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
    p.drawLine(QPointF(7, 10), QPointF(12, 15));
    p.drawLine(QPointF(17, 10), QPointF(12, 15));
    p.drawLine(QPointF(5, 20), QPointF(19, 20));
}

void search(QPainter& p) {
    // A magnifying glass: the ring and its handle.
    p.drawEllipse(QPointF(10, 10), 5.5, 5.5);
    // The handle starts about 5.7 units from the ring's centre, just outside its radius of 5.5.
    p.drawLine(QPointF(14, 14), QPointF(20, 20));
}

void videoCollection(QPainter& p) {
    // A stack of frames, a play mark on the front one.
    QPainterPath behind;
    behind.moveTo(3, 18);
    behind.lineTo(3, 6);
    p.drawPath(behind);
    p.drawRoundedRect(QRectF(6.5, 3.5, 14, 14), 1.5, 1.5);
    QPainterPath play;
    play.moveTo(11.5, 7.5);
    play.lineTo(16.5, 10.5);
    play.lineTo(11.5, 13.5);
    play.closeSubpath();
    p.drawPath(play);
    p.drawLine(QPointF(6.5, 21), QPointF(17, 21));
}

void settingsApplications(QPainter& p) {
    // A gear inside a rounded square.
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
    // Eight teeth, one every 45 degrees, run outwards from the ring of radius 4.2 drawn below. For
    // i = 1 the tooth goes from about (15, 15) to (16.4, 16.4).
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 3.14159265358979 / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(QPointF(12, 12) + direction * 4.2, QPointF(12, 12) + direction * 6.2);
    }
    p.drawEllipse(QPointF(12, 12), 4.2, 4.2);
}

void chevronLeft(QPainter& p) {
    p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(8, 12), QPointF(15, 19)}));
}

void chevronRight(QPainter& p) {
    // chevronLeft mirrored about x = 12: 15 becomes 9 and 8 becomes 16.
    p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
}

void trash(QPainter& p) {
    // A bin with its lid and handle.
    p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
    // The handle and the bin are open polylines whose ends lie on the lid's line at y = 6.5, which
    // closes them.
    p.drawPolyline(
        QPolygonF({QPointF(9.5, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(14.5, 6.5)}));
    p.drawPolyline(
        QPolygonF({QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5)}));
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
}

void verified(QPainter& p) {
    // A rosette of twelve points, filled, with a tick cut out of it.
    QPainterPath rosette;
    // Points go clockwise from the top in steps of 15 degrees, even ones at the outer radius and
    // odd ones at the inner. Point 0 is (12, 1.5), point 1 about (14.2, 3.8).
    for (int i = 0; i < 24; ++i) {
        const double angle = i * 3.14159265358979 / 12;
        const double radius = i % 2 == 0 ? 10.5 : 8.5;
        const QPointF point(12 + radius * std::sin(angle), 12 - radius * std::cos(angle));
        if (i == 0) {
            rosette.moveTo(point);
        } else {
            rosette.lineTo(point);
        }
    }
    rosette.closeSubpath();
    p.fillPath(rosette, p.pen().color());
    // Clear erases whatever the stroke covers, so the pen's colour does not matter here and the
    // background shows through the tick. It needs a pixmap with an alpha channel.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
    // Put back the default mode, or later drawing with this painter would erase too.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void gear(QPainter& p) {
    // A cog of eight teeth around a hole, filled.
    QPainterPath cog;
    // Four points make a tooth and its gap: i / 2 pairs them, so two lie at 10.5 and the next two
    // at 8. Steps are 11.25 degrees, shifted by 1.5 steps: points 0 and 1 at -16.875 and -5.625
    // form a tip, points 2 and 3 at 5.625 and 16.875 a gap.
    for (int i = 0; i < 32; ++i) {
        const double angle = (i - 1.5) * 3.14159265358979 / 16;
        const double radius = (i / 2) % 2 == 0 ? 10.5 : 8;
        const QPointF point(12 + radius * std::sin(angle), 12 - radius * std::cos(angle));
        if (i == 0) {
            cog.moveTo(point);
        } else {
            cog.lineTo(point);
        }
    }
    cog.closeSubpath();
    // A path fills by the odd-even rule by default, so a circle inside the cog becomes a hole.
    cog.addEllipse(QPointF(12, 12), 3.5, 3.5);
    p.fillPath(cog, p.pen().color());
}

void badge(QPainter& p) {
    // A name badge: the card, a head and shoulders on its left, two lines of text on its right.
    p.drawRoundedRect(QRectF(2.5, 6.5, 19, 13), 1.5, 1.5);
    p.drawRoundedRect(QRectF(9.5, 3.5, 5, 3), 0.8, 0.8);
    p.drawEllipse(QPointF(8, 11.5), 1.8, 1.8);
    // A sweep of 180 degrees from 0 draws only the upper half of the ellipse, which gives the
    // shoulders.
    p.drawArc(QRectF(4.5, 14.2, 7, 5), 0, 180 * 16);
    p.drawLine(QPointF(14, 11), QPointF(18.5, 11));
    p.drawLine(QPointF(14, 15), QPointF(18.5, 15));
}

void restart(QPainter& p) {
    // An arrow running back round to where it started.
    p.drawArc(QRectF(4.5, 5, 15, 15), 110 * 16, 290 * 16);
    p.drawPolyline(QPolygonF({QPointF(5.5, 3.5), QPointF(9.5, 5.8), QPointF(7, 9.5)}));
}

void insights(QPainter& p) {
    // A trend line through four points, a spark above it.
    p.drawPolyline(
        QPolygonF({QPointF(3.5, 18), QPointF(9, 12.5), QPointF(13, 16), QPointF(20.5, 8.5)}));
    // These points repeat those of the line above; move both together. With a stroke of 1.8 the
    // small circles close up to almost solid dots.
    for (const QPointF& point :
         {QPointF(3.5, 18), QPointF(9, 12.5), QPointF(13, 16), QPointF(20.5, 8.5)}) {
        p.drawEllipse(point, 1.2, 1.2);
    }
    p.drawLine(QPointF(15, 3), QPointF(15, 7));
    p.drawLine(QPointF(13, 5), QPointF(17, 5));
}

void magicWand(QPainter& p) {
    // A wand laid aslant with sparks round its tip.
    p.drawLine(QPointF(4, 20), QPointF(15, 9));
    // A short bar at right angles to the wand marks its tip.
    p.drawLine(QPointF(13.5, 8), QPointF(16, 10.5));
    for (const QPointF& spark : {QPointF(18.5, 4.5), QPointF(20, 12), QPointF(10.5, 4)}) {
        p.drawLine(spark - QPointF(1.6, 0), spark + QPointF(1.6, 0));
        p.drawLine(spark - QPointF(0, 1.6), spark + QPointF(0, 1.6));
    }
}

void pieChart(QPainter& p) {
    // A disc with one quarter drawn apart.
    p.drawArc(QRectF(3, 4, 16, 16), 90 * 16, 270 * 16);
    p.drawLine(QPointF(11, 12), QPointF(11, 4));
    p.drawLine(QPointF(11, 12), QPointF(19, 12));
    QPainterPath slice;
    slice.moveTo(13, 10);
    slice.lineTo(13, 2.5);
    // arcTo takes whole degrees, unlike drawArc, and a negative sweep goes clockwise: from (13,
    // 2.5) at the top to (21, 10.5) at the right.
    slice.arcTo(QRectF(5, 2.5, 16, 16), 90, -90);
    slice.closeSubpath();
    p.drawPath(slice);
}

void editAttributes(QPainter& p) {
    // A form of two lines, each with its tick box.
    p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(5.5, 9.5), QPointF(6.8, 10.8), QPointF(9, 8.5)}));
    p.drawPolyline(QPolygonF({QPointF(5.5, 14.5), QPointF(6.8, 15.8), QPointF(9, 13.5)}));
    p.drawLine(QPointF(11.5, 9.8), QPointF(18.5, 9.8));
    p.drawLine(QPointF(11.5, 14.8), QPointF(18.5, 14.8));
}

void stackedBarChart(QPainter& p) {
    // Three bars of stacked parts on a base line.
    p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
    // Each row holds a bar's left edge, its top and the height at which its parts meet. Y grows
    // downwards, so the bar with top 5 is the tallest, reaching 15.5 units up from the base line.
    const struct { double x, top, split; } bars[] = {{5, 11, 15.5}, {10.5, 5, 11.5}, {16, 8, 14}};
    for (const auto& bar : bars) {
        p.drawRect(QRectF(bar.x, bar.top, 3.5, 20.5 - bar.top));
        p.drawLine(QPointF(bar.x, bar.split), QPointF(bar.x + 3.5, bar.split));
    }
}

void accountBox(QPainter& p) {
    // A portrait frame: head and shoulders in a rounded square.
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.drawEllipse(QPointF(12, 10), 3, 3);
    QPainterPath shoulders;
    // The path stays open, as both ends rest on the frame's bottom edge at 20.5.
    shoulders.moveTo(6.5, 20.5);
    shoulders.cubicTo(7, 16.5, 9.5, 15, 12, 15);
    shoulders.cubicTo(14.5, 15, 17, 16.5, 17.5, 20.5);
    p.drawPath(shoulders);
}

void featuredList(QPainter& p) {
    // Two picture squares, each beside its line of text.
    p.drawRect(QRectF(3.5, 4.5, 6, 6));
    p.drawRect(QRectF(3.5, 13.5, 6, 6));
    // Each line sits at the middle of its square: 4.5 + 3 = 7.5 and 13.5 + 3 = 16.5.
    p.drawLine(QPointF(12.5, 7.5), QPointF(20.5, 7.5));
    p.drawLine(QPointF(12.5, 16.5), QPointF(20.5, 16.5));
}

void menuLines(QPainter& p) {
    for (double y : {6.5, 12.0, 17.5}) p.drawLine(QPointF(4, y), QPointF(20, y));
}

void closeCross(QPainter& p) {
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// Ties a glyph to the function that draws it.
struct GlyphRow {
    Glyph glyph;
    Draw draw;
};

// Rows are found by value, so their order need not match the enum's. A glyph with no row gives a
// blank icon.
constexpr GlyphRow kGlyphs[] = {
    {Glyph::bell, bell},
    {Glyph::web, web},
    {Glyph::film, film},
    {Glyph::trophy, trophy},
    {Glyph::toolCase, toolCase},
    {Glyph::language, language},
    {Glyph::appShortcut, appShortcut},
    {Glyph::phone, phone},
    {Glyph::widgets, widgets},
    {Glyph::help, help},
    {Glyph::share, share},
    {Glyph::list, list},
    {Glyph::paste, paste},
    {Glyph::save, save},
    {Glyph::link, link},
    {Glyph::copy, copy},
    {Glyph::download, download},
    {Glyph::search, search},
    {Glyph::videoCollection, videoCollection},
    {Glyph::settingsApplications, settingsApplications},
    {Glyph::chevronLeft, chevronLeft},
    {Glyph::chevronRight, chevronRight},
    {Glyph::trash, trash},
    {Glyph::verified, verified},
    {Glyph::gear, gear},
    {Glyph::badge, badge},
    {Glyph::restart, restart},
    {Glyph::insights, insights},
    {Glyph::magicWand, magicWand},
    {Glyph::pieChart, pieChart},
    {Glyph::editAttributes, editAttributes},
    {Glyph::stackedBarChart, stackedBarChart},
    {Glyph::accountBox, accountBox},
    {Glyph::featuredList, featuredList},
    {Glyph::menu, menuLines},
    {Glyph::close, closeCross},
};

}  // namespace

// The colour is fixed in the pixels, so a change of theme needs a new icon.
QIcon glyphIcon(Glyph glyph, const QColor& color) {
    QPixmap pixmap(kGrid * kScale, kGrid * kScale);
    // A new pixmap's contents are undefined; this clears it and gives it the alpha channel that
    // verified relies on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    // The width is in grid units and grows with the painter's scale: 1.8 becomes 7.2 pixels.
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The search goes on after a match, so a glyph listed twice would be drawn twice.
    for (const GlyphRow& row : kGlyphs) {
        if (row.glyph == glyph) row.draw(painter);
    }
    return QIcon(pixmap);
}
