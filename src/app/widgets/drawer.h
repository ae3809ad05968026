// A drawer that slides in from the left over a page, with a dimming scrim behind it; a press on
// the scrim or Escape anywhere on the page closes it.
#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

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
    // While open, Tab and Shift+Tab go round the drawer's own widgets only: the page under the
    // scrim must not be edited blind.
    bool focusNextPrevChild(bool next) override;

  private:
    // The drawer's widgets that Tab can reach, in focus order.
    QList<QWidget*> tabStops() const;
    void place();
    // Moves the panel to where open_ says, gliding or at once.
    void slide(bool animated);
    int panelWidth() const;
    // Puts the keyboard back into the open drawer after a page over it has closed.
    void takeFocusBack();

    QWidget* panel_;
    QWidget* content_ = nullptr;
    QPointer<QWidget> lastFocus_;
    QVariantAnimation* animation_;
    double shown_ = 0;  // 0 closed .. 1 open
    bool open_ = false;
};
