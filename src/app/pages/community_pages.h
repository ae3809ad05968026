// The community pages the drawer and the character basics panel open: Panel Dojo, the
// recommended videos, the toolbox and the character wiki. Each opens over the main frame and
// closes back to it; their content arrives with the community features, so for now each is an
// empty page under its title.
#pragma once

#include "app/widgets/page.h"

class PanelDojoPage : public Page {
    Q_OBJECT
  public:
    explicit PanelDojoPage(QWidget* parent = nullptr);
};

class VideoPage : public Page {
    Q_OBJECT
  public:
    explicit VideoPage(QWidget* parent = nullptr);
};

class WebsitePage : public Page {
    Q_OBJECT
  public:
    explicit WebsitePage(QWidget* parent = nullptr);
};

class WikiPage : public Page {
    Q_OBJECT
  public:
    explicit WikiPage(QWidget* parent = nullptr);
};
