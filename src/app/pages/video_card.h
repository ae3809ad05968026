// One recommended video: its cover, selectable title, author and description, and the buttons
// that open the video and the build it shows.
#pragma once

#include <QWidget>

#include "core/components/community/video_list.h"

class QLabel;
class QPushButton;
class WebPicture;

class VideoCard : public QWidget {
    Q_OBJECT
  public:
    explicit VideoCard(const videos::DVideo& video, QWidget* parent = nullptr);

    const videos::DVideo& video() const { return video_; }
    WebPicture* cover() const { return cover_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* userLabel() const { return user_; }
    QLabel* descriptionLabel() const { return description_; }
    QPushButton* openVideoButton() const { return openVideo_; }
    QPushButton* openBuildButton() const { return openBuild_; }

  signals:
    // A link was not a web address and stays closed; the page tells the user.
    void linkRefused(const QString& link);

  private:
    // Opens `link` in the browser when the opener can open it, else reports it refused.
    void openLink(const std::string& link);

    videos::DVideo video_;
    WebPicture* cover_;
    QLabel* title_;
    QLabel* user_;
    QLabel* description_;
    QPushButton* openVideo_;
    QPushButton* openBuild_;
};
