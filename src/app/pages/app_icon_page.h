// The iOS page that switches the launcher icon among the app's four icons.
#pragma once

#include <QList>
#include <array>

#include "app/widgets/page.h"

class IconSelector;

// One icon the launcher can show: the name the native side registers it under, and its image.
struct AppIconChoice {
    const char* name;
    const char* image;
};

inline constexpr std::array<AppIconChoice, 4> kAppIcons{{
    {"icon1", "images/appicon/icon1.png"},
    {"icon2", "images/appicon/icon2.png"},
    {"icon3", "images/appicon/icon3.png"},
    {"icon4", "images/appicon/icon4.png"},
}};

class AppIconPage : public Page {
    Q_OBJECT
  public:
    explicit AppIconPage(QWidget* parent = nullptr);

    // The tiles in the order of kAppIcons.
    QList<IconSelector*> tiles() const { return tiles_; }

  private:
    QList<IconSelector*> tiles_;
};
