// A row of tabs under a page's title: each tab a label with an optional picture before it, the
// chosen one underlined. Tabs either share the width evenly or, scrollable, take their own width
// from the left and the row scrolls when they do not fit. With the focus, Left and Right choose
// the tab before and after the current one, stopping at either end.
#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QVariantAnimation;

class TabBar : public QWidget {
    Q_OBJECT
  public:
    explicit TabBar(QWidget* parent = nullptr);

    // Adds a tab at the end; returns its index. The first tab added becomes the current one.
    int addTab(const QString& text, const QPixmap& picture = {});
    int count() const { return int(tabs_.size()); }
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    // Where tab `index` stands in the bar's own coordinates (scrolled), empty for no such tab.
    QRect tabRect(int index) const;

    int currentIndex() const { return current_; }
    // Chooses a tab (out-of-range indexes are ignored); currentChanged() reports a change.
    void setCurrentIndex(int index);

    // Tabs take their own width from the left (true) or share the bar's width (false, default).
    void setScrollable(bool scrollable);
    // The height of the bar; 46 by default.
    void setTabHeight(int height);
    // Space before and after a tab's label; 16 by default.
    void setLabelPadding(int padding);
    // Space between a tab's picture and its text; 10 by default.
    void setPictureGap(int gap);
    // The label colour; invalid (the default) follows the app bar's text colour.
    void setLabelColor(const QColor& color);
    // The fill behind the tabs; invalid (the default) takes the theme's secondary colour, as the
    // app bar above has.
    void setBackgroundColor(const QColor& color);
    // A line along the bottom edge; invalid (the default) draws none.
    void setBorderColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void currentChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Tab {
        QString text;
        QPixmap picture;
    };

    int naturalWidth(int index) const;
    int contentWidth() const;
    int indexAt(const QPoint& point) const;
    void scrollTo(int offset);
    QColor labelColor() const;

    QList<Tab> tabs_;
    int current_ = -1;
    int pressed_ = -1;
    bool scrollable_ = false;
    int tabHeight_ = 46;
    int labelPadding_ = 16;
    int pictureGap_ = 10;
    int scroll_ = 0;
    QColor labelColor_;
    QColor background_;
    QColor border_;
    // Moves the underline from the old tab to the new one.
    QVariantAnimation* slide_;
    QRectF underline_;
};
