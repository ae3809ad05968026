// The iOS page that switches the launcher icon among the app's four icons.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <array>

#include "app/widgets/page.h"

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

class AppIcon {
  public:
    AppIcon() = delete;
    // Asks the native side to show the named icon in the launcher; on other platforms, which
    // have no alternate icons, does nothing.
    static void setLauncherIcon(const QString& name);
};

// A square tile showing one icon; pressing it (or Enter or Space while it has focus) switches
// the launcher to that icon.
class IconSelector : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kRadius = 30;

    IconSelector(const QString& imagePath, const QString& iconName, QWidget* parent = nullptr);

    const QString& iconName() const { return iconName_; }
    const QPixmap& image() const { return image_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {160, 160}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString iconName_;
    QPixmap image_;
};

class AppIconPage : public Page {
    Q_OBJECT
  public:
    explicit AppIconPage(QWidget* parent = nullptr);

    // The tiles in the order of kAppIcons.
    QList<IconSelector*> tiles() const { return tiles_; }

  private:
    QList<IconSelector*> tiles_;
};
