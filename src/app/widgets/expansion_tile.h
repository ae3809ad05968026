// A header row that opens and closes the content below it, with a turning arrow.
#pragma once

#include <QWidget>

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

    QWidget* header_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* leadingSlot_;
    Arrow* arrow_;
    QWidget* body_;
    QVBoxLayout* contentLayout_;
    QVariantAnimation* animation_;
    bool expanded_ = false;
};
