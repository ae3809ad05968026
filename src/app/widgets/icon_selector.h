// The tiles of the launcher icons, and the switch of the launcher icon they press.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

// The launcher icon, which the app can switch among its alternate icons.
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

    // The tile of the image at `imagePath` that switches the launcher to `iconName`.
    IconSelector(const QString& imagePath, const QString& iconName, QWidget* parent = nullptr);

    const QString& iconName() const { return iconName_; }
    const QPixmap& image() const { return image_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {160, 160}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString iconName_;
    QPixmap image_;
};
