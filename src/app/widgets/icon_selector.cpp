/*
 * Shows a picture as a rounded, shadowed button that asks the platform to change the launcher icon
 * when clicked. The constructor loads the image once and connects the click to AppIcon, which
 * passes the name on only on iOS. paintEvent fits a square to the widget's smaller side and layers
 * shadow, white ground, picture and focus mark in that order.
 */
#include "app/widgets/icon_selector.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

#include "app/keyboard/focus_ring.h"
#include "app/platform/app_channels.h"
#include "app/platform/platform.h"
#include "app/widgets/image_component.h"

namespace {

// The shadow reaches this far past the image (spread 1, blur 1, one unit down).
constexpr int kShadowRoom = 3;

}  // namespace

void AppIcon::setLauncherIcon(const QString& name) {
    if (currentPlatform() != Platform::ios) return;
    appChannels().changeIcon(name);
}

IconSelector::IconSelector(const QString& imagePath, const QString& iconName, QWidget* parent)
    : QAbstractButton(parent),
      iconName_(iconName),
      image_(ui::getImageSource(imagePath).assetPixmap()) {
    setObjectName(iconName);
    setAccessibleName(iconName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this] { AppIcon::setLauncherIcon(iconName_); });
}

void IconSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Room for the shadow is kept on both sides: a widget of 60 by 80 gets a square of 54.
    const int side = std::min(width(), height()) - 2 * kShadowRoom;
    if (side <= 0) return;
    // The box sits one unit above centre, so the shadow, moved down by one, is centred.
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0 - 1, side, side);

    // Grey at 30 %: spread by one all round and moved one down, its one-unit blur drawn as a
    // fainter outer ring.
    const QColor grey(0x9e, 0x9e, 0x9e);
    const QRectF shadow = box.translated(0, 1);
    // The wider, fainter ring goes first and the stronger one covers its middle.
    for (const auto& [grow, alpha] : {std::pair{2.0, 0.12}, {1.0, 0.3}}) {
        QColor shade = grey;
        shade.setAlphaF(alpha);
        QPainterPath path;
        path.addRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), kRadius + grow,
                            kRadius + grow);
        painter.fillPath(path, shade);
    }

    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    painter.setClipPath(clip);
    // White shows wherever the picture is transparent.
    painter.fillRect(box, Qt::white);
    // Cropped to fill: scaled to cover the box, centred.
    ui::drawCovering(painter, box, image_);
    if (focus_ring::keyboardBroughtFocus(this)) {
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        // Inset by half the pen's width of 3, so the mark stays inside the box.
        painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
    }
}
