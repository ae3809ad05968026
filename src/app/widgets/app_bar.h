// The bar at the top of a page: an optional menu button, a centred title widget, the theme's
// secondary colour, and a shadow over the content once the content has scrolled under it.
#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

class AppBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 64;

    explicit AppBar(QWidget* parent = nullptr);

    // Replaces the title widget (the bar owns it).
    void setTitleWidget(QWidget* title);
    QWidget* titleWidget() const { return title_; }
    // The colour of the bar's title and buttons: the theme's text colour where it reads well on
    // the bar's secondary colour.
    QColor foreground() const;

    // Shows the menu button that opens the drawer; menuRequested() reports presses.
    void setMenuButtonVisible(bool visible);
    QToolButton* menuButton() const { return menu_; }
    // Shows the back button of a pushed page, which Alt+Left presses too; backRequested() reports
    // presses.
    void setBackButtonVisible(bool visible);
    QToolButton* backButton() const { return back_; }
    // Adds a widget to the actions at the right end of the bar (the bar owns it).
    void addActionWidget(QWidget* action);

    // Content has scrolled under the bar: draw the shadow (elevation 2, black).
    void setScrolledUnder(bool scrolledUnder);
    bool isScrolledUnder() const { return scrolledUnder_; }

    QSize sizeHint() const override { return {400, kHeight}; }

  signals:
    void menuRequested();
    void backRequested();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    class Shadow;
    void placeChildren();
    void stackShadow();

    QToolButton* menu_;
    QToolButton* back_;
    QList<QWidget*> actions_;
    QWidget* title_ = nullptr;
    QPointer<Shadow> shadow_;
    bool scrolledUnder_ = false;
};
