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
    ~Chip() override;

    Kind kind() const { return kind_; }
    // Option and toggle chips are selected while checked; info chips never are.
    bool isSelected() const { return isCheckable() && isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

    // A small round picture before the text (a portrait or an icon).
    void setAvatar(const QPixmap& avatar);
    // A picture shown as the label in place of the text, at its own size.
    void setLabelPicture(const QPixmap& picture);
    // Fill while selected; invalid (the default) takes the theme's secondary colour.
    void setSelectedColor(const QColor& color);
    // Fill while not selected; invalid (the default) is transparent with an outline.
    void setBackgroundColor(const QColor& color);

    // One line of text. A chip whose size policy allows it may be laid out narrower, down to its
    // longest word, and then wraps its text and grows as high as the lines need.
    QSize sizeHint() const override;
    // The one-line size while not selected: a toggle chip grows by its check mark when selected.
    QSize unselectedSizeHint() const;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // The tooltip of the chip whose tip is showing (one at a time), or null.
    static QWidget* shownTooltip();
    // Where the tip of `chipRect` (global) with `tipSize` stands: above the chip when `area`
    // (global, the chip's window on its screen) has room there, else below it.
    static QRect tooltipGeometry(const QRect& chipRect, const QSize& tipSize, const QRect& area);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void showTooltip();
    // Where the text starts, after the avatar or check mark (shown while `selected`), and its box
    // in a chip this wide.
    int textStart(bool selected) const;
    int textStart() const { return textStart(isSelected()); }
    QSize sizeHintWhile(bool selected) const;
    QRect textBox(int chipWidth) const;
    // The label as measured and drawn: the text with a break chance after every comma that runs
    // straight on into the next word ("Burning,Bloom,Hyperbloom"), so such a list wraps too.
    QString wrappingText() const;

    Kind kind_;
    QPixmap avatar_;
    QPixmap labelPicture_;
    QColor selectedColor_;
    QColor background_;
    bool hovered_ = false;
};
