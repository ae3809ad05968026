// Small rounded labels: an info chip shows a fact, an option chip is one choice of a set, a
// toggle chip switches a feature on and off and shows a check mark while on.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class Chip : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Kind { info, option, toggle };

    Chip(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // Option and toggle chips are selected while checked; info chips never are.
    bool isSelected() const { return isCheckable() && isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

    // A small round picture before the text (a portrait or an icon).
    void setAvatar(const QPixmap& avatar);
    // Fill while selected; invalid (the default) takes the theme's secondary colour.
    void setSelectedColor(const QColor& color);
    // Fill while not selected; invalid (the default) is transparent with an outline.
    void setBackgroundColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Kind kind_;
    QPixmap avatar_;
    QColor selectedColor_;
    QColor background_;
    bool hovered_ = false;
};
