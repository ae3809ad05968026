// A drawer that slides in from the left over a page, with a dimming scrim behind it; a press on
// the scrim or Escape closes it. While it is open it keeps the keyboard (tab_loop::Cover).
#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;
namespace tab_loop {
class Cover;
}

class DrawerHost : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 304;
    static constexpr int kDurationMs = 250;

    // Covers `page` (its parent) while open; hidden while closed.
    explicit DrawerHost(QWidget* page);

    // Replaces the drawer's content (the host owns it); the old content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    bool isOpen() const { return open_; }
    void open(bool animated = true);
    void close(bool animated = true);

  signals:
    void openChanged(bool open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void place();
    // Moves the panel to where open_ says, gliding or at once.
    void slide(bool animated);
    int panelWidth() const;

    QWidget* panel_;
    QWidget* content_ = nullptr;
    // The drawer's hold on the keyboard while it is open.
    QPointer<tab_loop::Cover> cover_;
    QVariantAnimation* animation_;
    double shown_ = 0;  // 0 closed .. 1 open
    bool open_ = false;
};
