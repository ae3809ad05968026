// A header row that opens and closes the content below it, with a turning arrow. The header is a
// button: a click, Space, Return and Enter all open or close the tile, and Tab stops on it.
#pragma once

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QVariantAnimation;

class ExpansionTile : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDurationMs = 200;

    explicit ExpansionTile(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // A second, smaller line under the title; empty hides it.
    void setSubtitle(const QString& subtitle);
    // A widget before the title (an icon or a portrait).
    void setLeading(QWidget* leading);
    // A widget shown in the header in place of the title and subtitle texts (a row that is
    // itself the tile's title); the tile takes it over. Null brings the texts back.
    void setTitleWidget(QWidget* widget);
    QWidget* titleWidget() const { return titleWidget_; }
    // Space around the header's contents (16, 8, 12, 8 by default), between them (12) and the
    // header's least height (48).
    void setHeaderLayout(const QMargins& padding, int spacing, int minimumHeight);

    // The label that shows the title.
    QLabel* titleLabel() const { return title_; }
    // The header row, which opens and closes the tile.
    QAbstractButton* header() const;
    // Lets the title's text be selected with the mouse; a click on it that selects nothing still
    // opens or closes the tile.
    void setTitleSelectable(bool selectable);

    // The column the content goes into.
    QVBoxLayout* contentLayout() const { return contentLayout_; }

    bool isExpanded() const { return expanded_; }
    // Opens or closes the content; `animated` false jumps there (used when first built).
    void setExpanded(bool expanded, bool animated = true);

  signals:
    void expansionChanged(bool expanded);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Arrow;
    class Header;

    Header* header_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* titleWidget_ = nullptr;
    QWidget* leadingSlot_;
    Arrow* arrow_;
    QHBoxLayout* headerRow_;
    QVBoxLayout* titleTexts_;
    QWidget* body_;
    QVBoxLayout* contentLayout_;
    QVariantAnimation* animation_;
    bool expanded_ = false;
};
