// Pictures by path: a packaged image or one from the web, and a view that covers its box.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/util/util.h"

class QPainter;
class QRectF;

// An image source: a web address or the name of a packaged image.
struct ImageSource {
    util::ImageSourceKind kind = util::ImageSourceKind::asset;
    QString path;

    // The packaged image, or a null pixmap for a web source or a missing file.
    QPixmap assetPixmap() const;
};

// Where a web picture stands: on its way, shown, or given up (the placeholder stays).
enum class WebPictureState { loading, loaded, failed };

// Shows a source scaled to cover its box, centred and cropped; a web image arrives later through
// the web-image loader, a tinted placeholder standing in while it loads and when it fails.
// Views of the same packaged image share one decoded copy while any of them is alive.
class CoverImage : public QWidget {
    Q_OBJECT
  public:
    explicit CoverImage(ImageSource source, QWidget* parent = nullptr);
    ~CoverImage() override;
    const ImageSource& source() const { return source_; }
    const QPixmap& pixmap() const { return pixmap_; }
    // A packaged image counts as loaded (or failed, when missing) from the start.
    WebPictureState state() const { return state_; }
    QSize sizeHint() const override { return {96, 96}; }
    // Rounds the corners of what is drawn with this radius (0, the default, keeps them square).
    void setCornerRadius(int radius);
    // Whether the picture is drawn whole, as large as the box allows and centred, instead of
    // covering the box: generated art carries initials and a name near its ends, which a cover
    // cut into fragments. A box of another shape shows the picture whole or, where it would be
    // less than `smallest` high, not at all.
    void setWhole(bool whole, int smallest = 0);
    bool isWhole() const { return whole_; }
    // Where the picture stands in the box: the whole picture's place, the box when it covers it,
    // or an empty rectangle when nothing is drawn.
    QRect pictureRect() const;

  signals:
    // A web image arrived or was given up.
    void settled();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ImageSource source_;
    QPixmap pixmap_;
    // Whether pixmap_ is borrowed from the packaged images in use, to be returned when this goes.
    bool borrowed_ = false;
    WebPictureState state_ = WebPictureState::loading;
    int cornerRadius_ = 0;
    bool whole_ = false;
    int smallest_ = 0;
};

namespace ui {

// The source for `path`: web addresses start with "http://" or "https://".
ImageSource getImageSource(const QString& path);
// A view that shows the source of `path` covering its box.
CoverImage* getImageComponent(const QString& path, QWidget* parent = nullptr);
// The packaged image at `path` smoothly scaled to fit a `size` square, keeping its proportions;
// an empty icon when there is no such image.
QIcon assetIcon(const QString& path, int size);
// The placeholder of a web picture in `box`: a tint of `tint` with a faint picture sign.
void drawPicturePlaceholder(QPainter& painter, const QRectF& box, const QColor& tint);
// Draws `pixmap` scaled to cover `box`, centred and cropped to it; nothing for a null pixmap.
// The painter's render hints decide the filtering.
void drawCovering(QPainter& painter, const QRectF& box, const QPixmap& pixmap);

}  // namespace ui
