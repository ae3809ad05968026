// A picture from the web shown whole at the width it is given, its height following the
// picture's shape; a tinted placeholder of a set shape stands in while it loads and when it
// fails. It loads through the program's web-image loader.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include "app/widgets/image_component.h"

class WebPicture : public QWidget {
    Q_OBJECT
  public:
    // Starts loading at once. `placeholderAspect` is height over width until the picture is in.
    explicit WebPicture(const QUrl& url, double placeholderAspect = 9.0 / 16,
                        QWidget* parent = nullptr);

    const QUrl& url() const { return url_; }
    WebPictureState state() const { return state_; }
    const QImage& image() const { return image_; }
    // Height over width: the picture's once in, the placeholder's before.
    double aspect() const;

    // The width asked for; 0 (the default) takes the width the layout gives.
    void setPreferredWidth(int width);
    int preferredWidth() const { return preferredWidth_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The picture arrived or was given up.
    void settled();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QUrl url_;
    double placeholderAspect_;
    int preferredWidth_ = 0;
    WebPictureState state_ = WebPictureState::loading;
    QImage image_;
    // The picture scaled for the last size it was drawn at.
    QPixmap scaled_;
};
