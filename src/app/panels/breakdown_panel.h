// A breakdown panel ("Crit Panel", "Reaction Panel", ...): a white rounded box with the panel's
// title and its sections, each a header line, a legend row of coloured items and a row of bars,
// drawn from the core description (components/breakdown/breakdown_model.h). The panel listens
// to the build and rebuilds once on the event-loop turn after a change; while the evaluated
// panel keeps its keys only texts change and bars glide to their new widths and colours, and a
// new layout lets every bar that stays glide on from where it stood. A new layout takes the
// widgets of the last one again before it makes new ones.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/widgets/rounded_box_cache.h"
#include "core/components/breakdown/breakdown_model.h"

class AnimatedBar;
class GlobalState;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RebuildOnChange;

namespace breakdown_view {

// A legend item: a 10 by 10 square in the source's colour beside its label over its value.
class LegendItemWidget : public QWidget {
    Q_OBJECT
  public:
    explicit LegendItemWidget(QWidget* parent = nullptr);
    void apply(const QString& label, const QString& value, const QColor& colour);
    // Drops the selection and focus its texts had, for an item taken again.
    void startAfresh();
    QString labelText() const;
    QString valueText() const;
    QColor colour() const { return colour_; }

  private:
    QWidget* square_;
    QLabel* label_;
    QLabel* value_;
    QColor colour_;
};

// A box filled with narrow slanted stripes of two colours, repeated across it.
class HatchedBar : public QWidget {
    Q_OBJECT
  public:
    HatchedBar(const QColor& light, const QColor& dark, double width, QWidget* parent = nullptr);
    // For a bar taken again for another row.
    void setLook(const QColor& light, const QColor& dark, double width);
    QColor light() const { return light_; }
    QColor dark() const { return dark_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor light_;
    QColor dark_;
};

// A row of bars side by side that never widens its panel: while the widths the bars head for add
// up to more than the row has, every bar is drawn narrower by the same factor, so each source
// keeps its share of the strip.
class BarStrip : public QWidget {
    Q_OBJECT
  public:
    explicit BarStrip(QWidget* parent = nullptr);
    void addBar(AnimatedBar* bar);
    // The bars, taken out of the row (they stay its children).
    std::vector<AnimatedBar*> takeBars();
    // Sets the bars' common scale from their widths and the row's room.
    void fit();
    // Fits once the layout pass under way is over (see deferWork).
    void scheduleFit();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QHBoxLayout* row_;
    std::vector<AnimatedBar*> bars_;
    bool fitPending_ = false;
};

}  // namespace breakdown_view

class BreakdownPanel : public QWidget {
    Q_OBJECT
  public:
    // The panel of `panel` over the program's build (or `state`); it builds at once and then once
    // after every run of changes of the build.
    explicit BreakdownPanel(const breakdown::Panel& panel, QWidget* parent = nullptr);
    BreakdownPanel(const breakdown::Panel& panel, GlobalState& state, QWidget* parent = nullptr);
    ~BreakdownPanel() override;

    // What is shown: the evaluation of the last rebuild and the widgets by their keys (null for
    // a key not shown).
    const breakdown::EvaluatedPanel& shown() const { return shown_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* headerLabel(const std::string& sectionKey) const;
    breakdown_view::LegendItemWidget* legendItem(const std::string& key) const;
    AnimatedBar* bar(const std::string& key) const;
    breakdown_view::HatchedBar* hatchedBar(const std::string& key) const;
    // The blank below a section, null while the section has none.
    QWidget* gap(const std::string& sectionKey) const;
    // How often the panel was laid out anew and rebuilt at all, and whether a rebuild waits for the
    // next turn.
    int structureBuilds() const { return structureBuilds_; }
    int rebuilds() const { return rebuilds_; }
    bool rebuildPending() const;

  public slots:
    // Shows the build as it is now.
    void rebuild();

  signals:
    void rebuilt();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Spares;

    void layOut();
    void updateInPlace();
    // The section's header label, added to `column`.
    void addHeader(const breakdown::EvaluatedSection& section, QVBoxLayout* column, Spares& spares);
    // The section's legend, bars and hatched rows, added to `column`; none for an empty section.
    void buildRows(const breakdown::EvaluatedSection& section, QVBoxLayout* column, Spares& spares);

    const breakdown::Panel& panel_;
    GlobalState& state_;
    std::unique_ptr<RebuildOnChange> rebuildOnChange_;
    QVBoxLayout* column_;
    QLabel* title_;
    QWidget* body_ = nullptr;

    breakdown::EvaluatedPanel shown_;
    std::vector<std::string> keys_;
    QString language_;
    bool built_ = false;
    int structureBuilds_ = 0;
    int rebuilds_ = 0;

    std::unordered_map<std::string, QLabel*> headers_;
    std::unordered_map<std::string, breakdown_view::LegendItemWidget*> legend_;
    std::unordered_map<std::string, AnimatedBar*> bars_;
    std::unordered_map<std::string, breakdown_view::HatchedBar*> hatched_;
    std::unordered_map<std::string, QWidget*> gaps_;
    std::vector<breakdown_view::BarStrip*> strips_;
    // The widgets of the sections in their order: headers, blanks, and blocks of rows, each in a
    // sideways scrolling strip or flat in the column.
    std::vector<QLabel*> headerOrder_;
    std::vector<QWidget*> gapOrder_;
    std::vector<QScrollArea*> scrollingBlocks_;
    std::vector<QWidget*> flatBlocks_;
    RoundedBoxCache box_;
};
