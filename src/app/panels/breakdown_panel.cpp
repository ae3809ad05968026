#include "app/panels/breakdown_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <utility>

#include "app/l10n/localization.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/deferred_work.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/rebuild_on_change.h"
#include "app/widgets/selectable_label.h"
#include "app/widgets/show_laid_out.h"
#include "app/widgets/spare_pile.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

constexpr int kOuterMargin = 10;
constexpr int kInset = 10;
constexpr int kRadius = 10;
constexpr int kTitleSize = 20;
constexpr int kHeaderSize = 15;
constexpr int kLegendSize = 10;

QColor colourOf(breakdown::Colour argb) {
    return QColor::fromRgba(argb);
}

QString textOf(const std::vector<row_values::LabelText>& pieces) {
    QString text;
    for (const row_values::LabelText& piece : pieces) {
        text += piece.translate ? l10n::t(piece.text) : QString::fromStdString(piece.text);
    }
    return text;
}

QLabel* selectableLabel(int pixelSize, QWidget* parent) {
    auto* label = new SelectableLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The sideways scrolling strip of a block: as high as the block's rows and the scroll bar under
// them, following the block whenever its rows change. A row made while the panel was on screen
// counts only once Qt shows it, after the strip was first measured.
class BlockStrip : public QScrollArea {
  public:
    explicit BlockStrip(QWidget* parent) : QScrollArea(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), fullHeight()}; }
    QSize minimumSizeHint() const override {
        return {QScrollArea::minimumSizeHint().width(), fullHeight()};
    }

  protected:
    bool viewportEvent(QEvent* event) override {
        // The block asks for another layout when a row shows, hides or changes height.
        if (event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::viewportEvent(event);
    }

  private:
    int fullHeight() const {
        const QWidget* block = widget();
        const int rows = block != nullptr ? block->sizeHint().height() : 0;
        // The bar's room is kept while it is hidden, so that the strip's height does not
        // depend on its width.
        return rows + horizontalScrollBar()->sizeHint().height();
    }
};

}  // namespace

namespace breakdown_view {

LegendItemWidget::LegendItemWidget(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    square_ = new QWidget(this);
    square_->setFixedSize(10, 10);
    square_->setAutoFillBackground(true);
    row->addWidget(square_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    label_ = selectableLabel(kLegendSize, this);
    value_ = selectableLabel(kLegendSize, this);
    // Line height 1.1 times the font size.
    const int lineHeight = int(std::ceil(kLegendSize * 1.1));
    for (QLabel* text : {label_, value_}) {
        text->setMinimumHeight(std::max(lineHeight, text->fontMetrics().height()));
        texts->addWidget(text, 0, Qt::AlignHCenter);
    }
    row->addLayout(texts);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LegendItemWidget::apply(const QString& label, const QString& value, const QColor& colour) {
    if (label_->text() != label) label_->setText(label);
    if (value_->text() != value) value_->setText(value);
    if (colour != colour_) {
        colour_ = colour;
        QPalette palette = square_->palette();
        palette.setColor(QPalette::Window, colour);
        square_->setPalette(palette);
    }
}

void LegendItemWidget::startAfresh() {
    ::startAfresh(label_);
    ::startAfresh(value_);
}

QString LegendItemWidget::labelText() const {
    return label_->text();
}

QString LegendItemWidget::valueText() const {
    return value_->text();
}

HatchedBar::HatchedBar(const QColor& light, const QColor& dark, double width, QWidget* parent)
    : QWidget(parent) {
    setLook(light, dark, width);
}

void HatchedBar::setLook(const QColor& light, const QColor& dark, double width) {
    if (light != light_ || dark != dark_) {
        light_ = light;
        dark_ = dark;
        update();
    }
    setFixedSize(int(std::lround(width)), AnimatedBar::kHeight);
}

void HatchedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // From (0.5, 0.5) to (0.6, 0.8) of the box, where -1 is the left or top edge and +1 the
    // right or bottom one; the stripes repeat beyond both ends.
    const auto at = [this](double x, double y) {
        return QPointF((x + 1) / 2 * width(), (y + 1) / 2 * height());
    };
    QLinearGradient gradient(at(0.5, 0.5), at(0.6, 0.8));
    // Two stops at one position would collapse into one and blur the stripes into a ramp, so the
    // dark half starts just after the middle.
    gradient.setStops({{0.0, light_}, {0.5, light_}, {0.501, dark_}, {1.0, dark_}});
    gradient.setSpread(QGradient::RepeatSpread);
    painter.fillRect(rect(), gradient);
}

BarStrip::BarStrip(QWidget* parent) : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // The bars' widths never become the strip's minimum: it takes the room its column gives.
    row_->setSizeConstraint(QLayout::SetNoConstraint);
    row_->addStretch(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(AnimatedBar::kHeight);
}

void BarStrip::addBar(AnimatedBar* bar) {
    bars_.push_back(bar);
    row_->insertWidget(row_->count() - 1, bar, 0, Qt::AlignVCenter);
}

std::vector<AnimatedBar*> BarStrip::takeBars() {
    for (AnimatedBar* bar : bars_) row_->removeWidget(bar);
    return std::exchange(bars_, {});
}

void BarStrip::fit() {
    double total = 0;
    for (const AnimatedBar* bar : bars_) total += bar->targetWidth(0);
    // Each bar rounds its width to whole pixels, up to half a pixel more.
    const double room = width() - 0.5 * double(bars_.size());
    const double scale = room > 0 && total > room ? room / total : 1.0;
    for (AnimatedBar* bar : bars_) bar->setWidthScale(scale);
}

void BarStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Refitted after the layout pass that resized the strip, never inside it, so the bars'
    // new widths cannot feed back into the pass that is placing them.
    scheduleFit();
}

void BarStrip::scheduleFit() {
    if (fitPending_) return;
    fitPending_ = true;
    deferWork(this, [this] {
        fitPending_ = false;
        fit();
    });
}

}  // namespace breakdown_view

using breakdown_view::BarStrip;
using breakdown_view::HatchedBar;
using breakdown_view::LegendItemWidget;

// The section widgets of the last layout, for the next one to take again before it makes any.
struct BreakdownPanel::Spares {
    SparePile<QLabel> headers;
    SparePile<QWidget> gaps;
    SparePile<QScrollArea> scrollingBlocks;
    SparePile<QWidget> flatBlocks;
};

namespace {

// The rows of a block taken out of its layouts, which are deleted; the widgets stay where they
// are (the bars of a flat block in its bar strip). What the block's new rows do not take is
// deleted, the strip last: it owns the flat block's bars.
struct BlockRows {
    std::unique_ptr<BarStrip> barStrip;
    SparePile<LegendItemWidget> legend;
    SparePile<AnimatedBar> bars;
    SparePile<HatchedBar> hatched;

    explicit BlockRows(QWidget* block) {
        if (block == nullptr) return;
        const auto direct = Qt::FindDirectChildrenOnly;
        for (auto* item : block->findChildren<LegendItemWidget*>(direct)) legend.add(item);
        for (auto* bar : block->findChildren<HatchedBar*>(direct)) hatched.add(bar);
        barStrip.reset(block->findChild<BarStrip*>(QString(), direct));
        if (barStrip != nullptr) {
            for (AnimatedBar* bar : barStrip->takeBars()) bars.add(bar);
        }
        for (auto* bar : block->findChildren<AnimatedBar*>(direct)) bars.add(bar);
        delete block->layout();
    }
};

}  // namespace

BreakdownPanel::BreakdownPanel(const breakdown::Panel& panel, QWidget* parent)
    : BreakdownPanel(panel, program::state(), parent) {}

BreakdownPanel::BreakdownPanel(const breakdown::Panel& panel, GlobalState& state, QWidget* parent)
    : QWidget(parent), panel_(panel), state_(state) {
    setObjectName(QString::fromStdString(panel.titleKey));
    column_ = new QVBoxLayout(this);
    const int margin = kOuterMargin + kInset;
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSpacing(0);
    title_ = selectableLabel(kTitleSize, this);
    column_->addWidget(title_, 0, Qt::AlignHCenter);
    column_->addSpacing(10);
    // Wrapped headers make the height depend on the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuildOnChange_ = std::make_unique<RebuildOnChange>(this, state_, [this] { rebuild(); });
    // Every label is a translation: a language switch lays the panel out anew at once.
    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this,
            &BreakdownPanel::rebuild);
    rebuild();
}

BreakdownPanel::~BreakdownPanel() = default;

bool BreakdownPanel::rebuildPending() const {
    return rebuildOnChange_->pending();
}

QLabel* BreakdownPanel::headerLabel(const std::string& sectionKey) const {
    const auto found = headers_.find(sectionKey);
    return found == headers_.end() ? nullptr : found->second;
}

LegendItemWidget* BreakdownPanel::legendItem(const std::string& key) const {
    const auto found = legend_.find(key);
    return found == legend_.end() ? nullptr : found->second;
}

AnimatedBar* BreakdownPanel::bar(const std::string& key) const {
    const auto found = bars_.find(key);
    return found == bars_.end() ? nullptr : found->second;
}

QWidget* BreakdownPanel::gap(const std::string& sectionKey) const {
    const auto found = gaps_.find(sectionKey);
    return found == gaps_.end() ? nullptr : found->second;
}

HatchedBar* BreakdownPanel::hatchedBar(const std::string& key) const {
    const auto found = hatched_.find(key);
    return found == hatched_.end() ? nullptr : found->second;
}

void BreakdownPanel::rebuild() {
    rebuildOnChange_->cancel();
    ++rebuilds_;
    const QString language = l10n::Localization::instance().languageCode();
    shown_ = breakdown::evaluatePanel(panel_, {variables, state_}, language.toStdString());
    std::vector<std::string> keys = breakdown::structureKeys(shown_);
    if (built_ && keys == keys_ && language == language_) {
        updateInPlace();
    } else {
        keys_ = std::move(keys);
        language_ = language;
        layOut();
    }
    built_ = true;
    emit rebuilt();
}

void BreakdownPanel::updateInPlace() {
    for (const breakdown::EvaluatedSection& section : shown_.sections) {
        if (section.headerShown) headers_.at(section.key)->setText(textOf(section.header));
        for (const breakdown::LegendItem& item : section.legend) {
            legend_.at(item.key)->apply(textOf(item.label), QString::fromStdString(item.valueText),
                                        colourOf(item.colour));
        }
        for (const breakdown::BarItem& bar : section.bars) {
            bars_.at(bar.key)->setLayer(0, colourOf(bar.colour), bar.width);
        }
    }
    for (BarStrip* strip : strips_) strip->fit();
}

void BreakdownPanel::layOut() {
    ++structureBuilds_;
    // Where the bars that stay stood, so that they glide on from there.
    struct Shown {
        QColor colour;
        double width;
    };
    std::unordered_map<std::string, Shown> shownBars;
    for (const auto& [key, bar] : bars_) shownBars[key] = {bar->shownColor(0), bar->shownWidth(0)};

    setUpdatesEnabled(false);
    {
        // In the order of the sections: a panel whose sections stay takes each section's widgets
        // for the same section again.
        Spares spares{SparePile<QLabel>(std::exchange(headerOrder_, {})),
                      SparePile<QWidget>(std::exchange(gapOrder_, {})),
                      SparePile<QScrollArea>(std::exchange(scrollingBlocks_, {})),
                      SparePile<QWidget>(std::exchange(flatBlocks_, {}))};
        headers_.clear();
        legend_.clear();
        bars_.clear();
        hatched_.clear();
        gaps_.clear();
        strips_.clear();
        title_->setText(l10n::t(panel_.titleKey));

        if (body_ == nullptr) {
            body_ = new QWidget(this);
            column_->addWidget(body_);
        }
        delete body_->layout();
        auto* body = new QVBoxLayout(body_);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(0);
        QVBoxLayout* flatColumn = nullptr;
        const bool flat = shown_.arrangement == breakdown::Arrangement::flat;
        // A flat panel's one inset column, made where its first content goes.
        const auto insetColumn = [&]() {
            if (flatColumn == nullptr) {
                flatColumn = new QVBoxLayout;
                flatColumn->setContentsMargins(kInset, kInset, kInset, kInset);
                flatColumn->setSpacing(0);
                body->addLayout(flatColumn);
            }
            return flatColumn;
        };
        for (const breakdown::EvaluatedSection& section : shown_.sections) {
            QVBoxLayout* headerInto = flat && !section.headerAboveColumn ? insetColumn() : body;
            if (section.gapBefore > 0) headerInto->addSpacing(section.gapBefore);
            addHeader(section, headerInto, spares);
            // A header above the column still has its rows in the column, under it.
            QVBoxLayout* rowsInto = flat ? insetColumn() : body;
            buildRows(section, rowsInto, spares);
            if (section.gapAfter > 0) {
                QWidget* gap = spares.gaps.take();
                if (gap == nullptr) gap = new QWidget(body_);
                gap->setFixedHeight(int(std::lround(section.gapAfter)));
                gaps_[section.key] = gap;
                gapOrder_.push_back(gap);
                rowsInto->addWidget(gap);
            }
        }
    }

    for (const auto& [key, bar] : bars_) {
        const auto old = shownBars.find(key);
        const QColor colour = bar->color(0);
        const double width = bar->targetWidth(0);
        if (old != shownBars.end()) {
            bar->setLayer(0, old->second.colour, old->second.width);
            bar->finishAnimations();
            bar->setLayer(0, colour, width);
        } else {
            bar->finishAnimations();
        }
    }
    // Bars taken again keep the share of their last row until their row fits them anew.
    for (BarStrip* strip : strips_) strip->scheduleFit();
    showLaidOutNow(this);
    setUpdatesEnabled(true);
    updateGeometry();
}

void BreakdownPanel::addHeader(const breakdown::EvaluatedSection& section, QVBoxLayout* column,
                               Spares& spares) {
    const bool flat = shown_.arrangement == breakdown::Arrangement::flat;
    QLabel* header = spares.headers.take();
    if (header == nullptr) {
        header = selectableLabel(kHeaderSize, body_);
        header->setWordWrap(true);
        // The label spans the column so that a long header wraps at the column's width and its
        // height follows; the text itself sits in the middle or on the left.
        header->setAlignment(flat ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    } else {
        startAfresh(header);
    }
    header->setVisible(section.headerShown);
    header->setText(section.headerShown ? textOf(section.header) : QString());
    headers_[section.key] = header;
    headerOrder_.push_back(header);
    column->addWidget(header);
}

void BreakdownPanel::buildRows(const breakdown::EvaluatedSection& section, QVBoxLayout* column,
                               Spares& spares) {
    const bool flat = shown_.arrangement == breakdown::Arrangement::flat;
    // A block with nothing in it would stand as an empty strip.
    if (section.legend.empty() && section.bars.empty() && section.extraRows.empty()) return;

    QScrollArea* strip = flat ? nullptr : spares.scrollingBlocks.take();
    QWidget* block = flat ? spares.flatBlocks.take() : strip ? strip->widget() : nullptr;
    BlockRows spare(block);
    if (block == nullptr) block = new QWidget;
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setAlignment(Qt::AlignLeft);

    // Flat rows do not scroll: a long legend row goes on in a second line.
    QLayout* legendRow = nullptr;
    if (flat) {
        legendRow = new FlowLayout(nullptr, 0, Qt::AlignLeft);
    } else {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addStretch(1);
        legendRow = line;
    }
    const auto addTo = [flat](QLayout* row, QWidget* widget) {
        if (flat) {
            row->addWidget(widget);
        } else {
            auto* line = static_cast<QHBoxLayout*>(row);
            line->insertWidget(line->count() - 1, widget, 0, Qt::AlignVCenter);
        }
    };
    for (const breakdown::LegendItem& item : section.legend) {
        LegendItemWidget* widget = spare.legend.take();
        if (widget == nullptr) {
            widget = new LegendItemWidget(block);
        } else {
            widget->startAfresh();
        }
        widget->apply(textOf(item.label), QString::fromStdString(item.valueText),
                      colourOf(item.colour));
        legend_[item.key] = widget;
        addTo(legendRow, widget);
    }
    rows->addLayout(legendRow);

    // Flat bars share the column's width; scrolling ones run on in their strip.
    BarStrip* barStrip = nullptr;
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(0);
    if (flat && !section.bars.empty()) {
        barStrip = spare.barStrip.release();
        if (barStrip == nullptr) barStrip = new BarStrip(block);
        strips_.push_back(barStrip);
        barRow->addWidget(barStrip);
    }
    for (const breakdown::BarItem& item : section.bars) {
        AnimatedBar* bar = spare.bars.take();
        if (bar == nullptr) {
            bar = new AnimatedBar(1, block);
            bar->setColorGlides(true);
            bar->setWidthFollowsLayers(true);
        }
        bar->setLayer(0, colourOf(item.colour), item.width);
        bars_[item.key] = bar;
        if (barStrip != nullptr) {
            barStrip->addBar(bar);
        } else {
            barRow->addWidget(bar, 0, Qt::AlignVCenter);
        }
    }
    if (barStrip == nullptr) barRow->addStretch(1);
    rows->addLayout(barRow);

    for (const breakdown::BarItem& item : section.extraRows) {
        HatchedBar* hatched = spare.hatched.take();
        if (hatched == nullptr) {
            hatched =
                new HatchedBar(colourOf(item.colour), colourOf(item.stripe), item.width, block);
        } else {
            hatched->setLook(colourOf(item.colour), colourOf(item.stripe), item.width);
        }
        hatched_[item.key] = hatched;
        rows->addWidget(hatched, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }

    if (flat) {
        flatBlocks_.push_back(block);
        column->addWidget(block);
        return;
    }
    if (strip == nullptr) {
        strip = new BlockStrip(body_);
        strip->setObjectName(QStringLiteral("blockStrip"));
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->setWidgetResizable(true);
        strip->setAutoFillBackground(false);
        strip->viewport()->setAutoFillBackground(false);
        strip->setWidget(block);
        // Set after setWidget, which turns the block's own background on.
        block->setAutoFillBackground(false);
        strip->setContentsMargins(0, 0, 0, 0);
    } else {
        // A strip taken again starts from the left, as a new one would.
        strip->horizontalScrollBar()->setValue(0);
    }
    strip->updateGeometry();
    scrollingBlocks_.push_back(strip);
    auto* inset = new QVBoxLayout;
    inset->setContentsMargins(kInset, kInset, kInset, kInset);
    inset->addWidget(strip);
    column->addLayout(inset);
}

void BreakdownPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    box_.paint(painter, *this,
               QRectF(rect()).adjusted(kOuterMargin, kOuterMargin, -kOuterMargin, -kOuterMargin),
               {.radius = kRadius, .fill = QColor(255, 255, 255, 204)});
}
