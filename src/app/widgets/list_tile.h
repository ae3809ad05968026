// One row of a menu list: a leading icon or picture, a title and an optional subtitle. It is a
// button, so mouse, Space and Enter all activate it, and a disabled row is greyed and inert.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

class QLabel;
class QHBoxLayout;

class ListTile : public QAbstractButton {
    Q_OBJECT
  public:
    explicit ListTile(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // An empty subtitle hides the line; `color` invalid keeps the text colour.
    void setSubtitle(const QString& subtitle, const QColor& color = {}, int pixelSize = 12);
    QString subtitle() const;
    QLabel* subtitleLabel() const { return subtitle_; }
    // Puts `leading` (an icon view or a picture; the tile owns it) before the texts.
    void setLeading(QWidget* leading);
    QWidget* leading() const { return leading_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fadeLeading();

    QHBoxLayout* row_;
    QPointer<QWidget> leading_;
    QLabel* title_;
    QLabel* subtitle_;
};
