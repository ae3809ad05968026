#include "app/panels/buff_panel/block_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/fit_box.h"
#include "app/widgets/flow_layout.h"

using buff_panel::Block;
using buff_panel::Control;

namespace buff_panel_widgets {

namespace {

// A box that is `width` wide where the line has room and narrower where it has not, so a narrow
// column wraps its controls instead of cutting them off.
class ControlBox : public QWidget {
  public:
    ControlBox(int width, QWidget* parent) : QWidget(parent), width_(width) {
        setMaximumWidth(width);
    }
    QSize sizeHint() const override { return {width_, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }

  private:
    int width_;
};

// A block's row alignment as the line alignment of its flow.
Qt::Alignment lineAlignment(buff_panel::RowAlign align) {
    return align == buff_panel::RowAlign::center ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

BlockWidget::BlockWidget(const Block& block, const ActionSink& sink, QWidget* parent,
                         Arrangement arrangement)
    : QWidget(parent), block_(block) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (arrangement == Arrangement::table) {
        buildTable(sink);
    } else {
        buildLines(sink);
    }
}

void BlockWidget::buildTable(const ActionSink& sink) {
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("blockTable"));
    table_ = table;
    table->installEventFilter(this);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    // Two chips that wrap their texts, one above the other, stay apart.
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(block_.rows.empty() ? kGap : block_.rows.front().spacing);
    int line = 0;
    for (const buff_panel::Row& row : block_.rows) {
        const int count = int(row.controls.size());
        for (int i = 0; i < count; ++i) {
            auto* widget = new ControlWidget(row.controls[std::size_t(i)], sink, table);
            // Each lead control stands against the next one, so every row reads as a pair of
            // columns whatever the lengths of its texts.
            const Qt::Alignment align =
                (i + 1 < count ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            grid->addWidget(widget, line, i, align);
            controls_.push_back(widget);
            tableRows_.push_back(&row);
        }
        rows_.push_back({&row, nullptr, nullptr});
        ++line;
    }
    // The table stands in the middle; a column too narrow for it wraps the chips' texts, whose
    // rows the fields keep at one height.
    static_cast<QVBoxLayout*>(layout())->addWidget(table, 0, Qt::AlignHCenter);
}

void BlockWidget::buildLines(const ActionSink& sink) {
    const Block& block = block_;
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (const buff_panel::Row& row : block.rows) {
        RowWidgets shown{&row, nullptr, nullptr};
        if (!row.controls.empty()) {
            auto* line = new QWidget(this);
            line->setObjectName(QStringLiteral("blockRow"));
            QWidget* flowOwner = line;
            const bool onlySliders =
                std::all_of(row.controls.begin(), row.controls.end(), [](const Control& control) {
                    return control.kind == buff_panel::ControlKind::stackSlider &&
                           !control.sliderInWrap;
                });
            if (row.scaleToFit && onlySliders) {
                // A caption and its slider put the slider under the caption where the line is
                // too short, so they need no scaling to fit.
                auto* single = new QHBoxLayout(line);
                single->setContentsMargins(0, 0, 0, 0);
                single->setSpacing(row.spacing);
                const bool centred = row.align == buff_panel::RowAlign::center;
                if (centred) single->addStretch();
                for (const Control& control : row.controls) {
                    auto* widget = new ControlWidget(control, sink, line);
                    single->addWidget(widget, centred ? 0 : 1);
                    controls_.push_back(widget);
                }
                if (centred) single->addStretch();
            } else if (row.scaleToFit) {
                // One line at its natural width, drawn smaller as a whole where it is too wide.
                flowOwner = new QWidget;
                auto* single = new QHBoxLayout(flowOwner);
                single->setContentsMargins(0, 0, 0, 0);
                single->setSpacing(row.spacing);
                for (const Control& control : row.controls) {
                    auto* widget = new ControlWidget(control, sink, flowOwner);
                    single->addWidget(widget);
                    controls_.push_back(widget);
                }
                auto* fit =
                    new FitBox(flowOwner,
                               row.align == buff_panel::RowAlign::center ? FitBox::Fill::centre
                                                                         : FitBox::Fill::stretch,
                               line);
                auto* holder = new QVBoxLayout(line);
                holder->setContentsMargins(0, 0, 0, 0);
                holder->addWidget(fit);
            } else {
                auto* flow =
                    new FlowLayout(line, row.spacing, row.runSpacing, lineAlignment(row.align));
                FlowLayout* boxFlow = nullptr;
                for (std::size_t i = 0; i < row.controls.size(); ++i) {
                    if (row.boxWidth > 0 && i == row.boxFrom) {
                        auto* box = new ControlBox(row.boxWidth, line);
                        box->setObjectName(QStringLiteral("controlBox"));
                        boxFlow = new FlowLayout(box, row.spacing, row.runSpacing,
                                                 lineAlignment(row.boxAlign));
                        flow->addWidget(box);
                    }
                    // Past the box's last control the row goes on outside it.
                    if (boxFlow && row.boxCount > 0 && i == row.boxFrom + row.boxCount) {
                        boxFlow = nullptr;
                    }
                    QWidget* host = boxFlow ? boxFlow->parentWidget() : line;
                    const Control& control = row.controls[i];
                    auto* widget = new ControlWidget(control, sink, host);
                    // A caption and its slider put the slider under the caption where the line
                    // is too short for both.
                    (boxFlow ? boxFlow : flow)->addWidget(widget);
                    controls_.push_back(widget);
                    if (block.fieldsInColumns) {
                        lineRows_.push_back(&row);
                        columnOf_.push_back(int(i / 2));
                    }
                }
            }
            column->addWidget(line);
            shown.line = line;
        }
        if (row.gapAfter > 0) {
            // A widget rather than spacing, so that the gap hides with its row.
            auto* gap = new QWidget(this);
            gap->setObjectName(QStringLiteral("rowGap"));
            gap->setFixedHeight(row.gapAfter);
            column->addWidget(gap);
            shown.gap = gap;
        }
        rows_.push_back(shown);
    }
}

BlockWidget::BlockWidget(std::unique_ptr<const Block> block, const ActionSink& sink,
                         QWidget* parent)
    : BlockWidget(*block, sink, parent) {
    owned_ = std::move(block);
}

BlockWidget::~BlockWidget() {
    // The controls refer to the block, which an owned block outlives only if they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void BlockWidget::refresh(const GlobalState& state, bool retranslate) {
    for (const RowWidgets& row : rows_) {
        const bool shown = buff_panel::holds(row.row->shownWhen, state);
        for (QWidget* part : {row.line, row.gap}) {
            if (part != nullptr && part->isVisibleTo(this) != shown) part->setVisible(shown);
        }
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        ControlWidget* widget = controls_[i];
        // A table row's controls hide with their row, as a line does.
        const bool rowShown =
            tableRows_.empty() || buff_panel::holds(tableRows_[i]->shownWhen, state);
        const bool shown = rowShown && buff_panel::isShown(widget->control(), state);
        if (shown) widget->refresh(state, retranslate);
        if (widget->isVisibleTo(widget->parentWidget()) != shown) widget->setVisible(shown);
        // A hidden control's own scaling box leaves the line with it.
        if (auto* box = qobject_cast<FitBox*>(widget->parentWidget())) {
            if (box->isVisibleTo(box->parentWidget()) != shown) box->setVisible(shown);
        }
    }
    if (!tableRows_.empty()) evenCaptions();
    alignColumns();
}

void BlockWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    alignColumns();
}

void BlockWidget::changeEvent(QEvent* event) {
    // A new font gives the chips new widths.
    if (event->type() == QEvent::FontChange) alignColumns();
    QWidget::changeEvent(event);
}

void BlockWidget::alignColumns() {
    if (columnOf_.empty()) return;
    // The widest chip and the widest field of each column.
    const int columns = *std::max_element(columnOf_.begin(), columnOf_.end()) + 1;
    std::vector<int> chipWidths(std::size_t(columns), 0);
    std::vector<int> fieldWidths(std::size_t(columns), 0);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        auto& widths = controls_[i]->lineEdit() ? fieldWidths : chipWidths;
        int& widest = widths[std::size_t(columnOf_[i])];
        widest = std::max(widest, controls_[i]->naturalWidth());
    }
    const auto pairWidth = [&](int column, int spacing) {
        return chipWidths[std::size_t(column)] + spacing + fieldWidths[std::size_t(column)];
    };
    // A whole line, and the widest part of a line that wraps its box under its first pairs.
    int whole = 0;
    int wrapped = 0;
    for (const RowWidgets& shown : rows_) {
        const buff_panel::Row& row = *shown.row;
        if (row.controls.empty()) continue;
        const int pairs = int(row.controls.size() + 1) / 2;
        const int boxFrom = row.boxWidth > 0 ? int(row.boxFrom / 2) : pairs;
        int outside = 0;
        for (int pair = 0; pair < boxFrom; ++pair) {
            outside += (pair > 0 ? row.spacing : 0) + pairWidth(pair, row.spacing);
        }
        const int box = boxFrom < pairs ? row.boxWidth : 0;
        whole = std::max(whole, outside + (box > 0 && outside > 0 ? row.spacing : 0) + box);
        wrapped = std::max({wrapped, outside, box});
    }
    const int room = width();
    const bool oneLine = room >= whole;
    const int lines = std::min(room, oneLine ? whole : wrapped);
    // Where the boxes go under the first pairs, those pairs fill the lines' width, so that the
    // lines at the start begin where the centred ones do, and the pairs in the boxes fill their
    // boxes, so that all fields end on one edge.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        ControlWidget* control = controls_[i];
        const int column = columnOf_[i];
        const buff_panel::Row& row = *lineRows_[i];
        const bool boxed = row.boxWidth > 0 && column >= int(row.boxFrom / 2);
        int slot = control->lineEdit() ? fieldWidths[std::size_t(column)]
                                       : chipWidths[std::size_t(column)];
        if (!oneLine && !control->lineEdit() && (boxed || column == 0)) {
            const int along = boxed ? row.boxWidth : lines;
            slot = std::max(slot, along - row.spacing - fieldWidths[std::size_t(column)]);
        }
        control->setSlotWidth(slot);
    }
    const int left = std::max(0, (room - lines) / 2);
    const QMargins margins(left, 0, std::max(0, room - lines - left), 0);
    if (layout()->contentsMargins() != margins) layout()->setContentsMargins(margins);
}

bool BlockWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::Resize) {
        evenRows(static_cast<QResizeEvent*>(event)->size().width());
    }
    return QWidget::eventFilter(watched, event);
}

void BlockWidget::evenRows(int width) {
    auto* grid = static_cast<QGridLayout*>(table_->layout());
    // The later columns keep their widths (the fields are fixed); the first takes the rest.
    std::vector<int> widths(std::size_t(grid->columnCount()), 0);
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 1; c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(r, c);
            if (item && !item->isEmpty()) {
                widths[std::size_t(c)] = std::max(widths[std::size_t(c)], item->sizeHint().width());
            }
        }
    }
    int rest = width;
    for (int c = 1; c < grid->columnCount(); ++c) {
        rest -= widths[std::size_t(c)] + grid->horizontalSpacing();
    }
    widths[0] = rest;
    int tallest = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(r, c);
            if (!item || item->isEmpty()) continue;
            const int cell = std::min(widths[std::size_t(c)], item->sizeHint().width());
            tallest = std::max(tallest, item->hasHeightForWidth() ? item->heightForWidth(cell)
                                                                  : item->sizeHint().height());
        }
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->rowMinimumHeight(r) != tallest) grid->setRowMinimumHeight(r, tallest);
    }
}

void BlockWidget::evenCaptions() {
    // Every field of the table takes the caption size of its longest label.
    int pixels = 0;
    for (ControlWidget* widget : controls_) {
        const int fit = widget->captionFitPixels();
        if (fit > 0 && widget->isVisibleTo(this)) {
            pixels = pixels == 0 ? fit : std::min(pixels, fit);
        }
    }
    for (ControlWidget* widget : controls_) widget->limitCaptionPixels(pixels);
}

}  // namespace buff_panel_widgets
