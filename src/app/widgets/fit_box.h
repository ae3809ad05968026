// A box that scales its content down to fit instead of clipping it.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <map>
#include <unordered_map>

class QLayout;

// Shows one content widget. When the box is at least as wide as the content wants, the content
// is laid out at full size; when it is narrower, the content is drawn smaller as a whole — its
// fonts, fixed sizes, icons, margins and spacing shrink by one factor — so nothing is cut off and
// every control in it keeps working as a real widget (focus, drop-downs, dragging).
class FitBox : public QWidget {
    Q_OBJECT
  public:
    // How the content sits in a box wider than it needs: across the whole width, or at its
    // natural width in the middle.
    enum class Fill { stretch, centre };

    // Takes ownership of `content`.
    explicit FitBox(QWidget* content, Fill fill = Fill::stretch, QWidget* parent = nullptr);
    ~FitBox() override;

    QWidget* content() const { return content_; }
    // The factor the content is drawn at: 1 when it fits, below 1 when scaled down.
    double scale() const { return scale_; }
    // The content's width at full size.
    int naturalWidth() const;
    // How many times the box has fitted its content; a box at rest stops counting.
    int refits() const { return refits_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // What a widget or layout looked like at full size, and what this box last set on it; a
    // value that differs from the last one set was changed by its owner and becomes the new
    // full-size value.
    struct WidgetBase {
        QFont font;
        QFont appliedFont;
        bool inherits = true;  // the font came from the parent before this box set one
        QSize minimum, maximum, appliedMinimum, appliedMaximum;
        QSize icon, appliedIcon;
    };
    struct LayoutBase {
        QMargins margins, appliedMargins;
        int spacing = -1, appliedSpacing = -1;
    };

    // The scale and height found for one width of the box.
    struct Fit {
        double scale;
        int height;
    };

    QSize contentHint() const;
    // The content's wish once its inner rows have taken in what changed inside them.
    QSize measure();
    void scheduleRefit();
    void refit();
    // The scale at which the content fits `room`, found in a few tries from the present one.
    double searchScale(int room);
    void applyScale(double scale);
    void rememberWidget(QWidget* widget);
    void rememberLayout(QLayout* layout);
    int placeContent();

    QWidget* content_;
    Fill fill_;
    double scale_ = 1.0;
    bool contentOwnFont_ = false;
    bool fitting_ = false;
    bool refitPending_ = false;
    // Set when an owner changed a value this box scales, or a widget came or went.
    bool contentChanged_ = false;
    int reportedHeight_ = -1;
    int refits_ = 0;
    // The content's wish at the scale it was last fitted at. The box's own font and size changes
    // make the content ask for a layout too; the content has only changed when this differs.
    QSize fittedHint_;
    // What was found at each width the box has had since the content last changed: a width seen
    // before takes its scale again without a search, so a refit the box caused itself changes
    // nothing and posts nothing, and the fitting comes to rest.
    std::map<int, Fit> fits_;
    std::unordered_map<QWidget*, WidgetBase> widgets_;
    std::unordered_map<QLayout*, LayoutBase> layouts_;
};
