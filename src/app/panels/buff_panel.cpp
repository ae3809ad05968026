#include "app/panels/buff_panel.h"

#include "core/program.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/rebuild_on_change.h"
#include "core/components/buff_panel/manual_adjustments.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

using buff_panel::Block;
using buff_panel::Control;
using buff_panel::ControlKind;
using buff_panel::ControlView;
using buff_panel::PanelChild;
using buff_panel::UserAction;

namespace buff_panel_widgets {

namespace {

constexpr int kGap = 10;
constexpr int kFieldHeight = 50;

QString shownText(const buff_panel::LabelText& label) {
    return QString::fromStdString(buff_panel::joinLabel(
        label, [](const std::string& key) { return l10n::t(key).toStdString(); }));
}

QColor fill(const std::optional<std::uint32_t>& argb) {
    return argb ? theme::toColor(*argb) : QColor();
}

// A block's row alignment as the line alignment of its flow.
Qt::Alignment lineAlignment(buff_panel::RowAlign align) {
    return align == buff_panel::RowAlign::center ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FlowLayout

FlowLayout::FlowLayout(QWidget* parent, int spacing, Qt::Alignment lineAlignment)
    : QLayout(parent), spacing_(spacing), lineAlignment_(lineAlignment) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // One line as wide as its items; the height follows the width given.
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        if (width > 0) width += spacing_;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    // Lines are gathered first so that each can be centred (items vertically centred in it).
    struct Line {
        std::vector<QLayoutItem*> items;
        int width = 0;
        int height = 0;
    };
    std::vector<Line> lines(1);
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        Line* line = &lines.back();
        const int extra = line->items.empty() ? hint.width() : spacing_ + hint.width();
        if (!line->items.empty() && line->width + extra > rect.width()) {
            lines.emplace_back();
            line = &lines.back();
        }
        line->width += line->items.empty() ? hint.width() : spacing_ + hint.width();
        line->height = std::max(line->height, hint.height());
        line->items.push_back(item);
    }
    int y = rect.y();
    for (const Line& line : lines) {
        if (line.items.empty()) continue;
        int x = rect.x();
        if (lineAlignment_ & Qt::AlignHCenter) x += std::max(0, (rect.width() - line.width) / 2);
        for (QLayoutItem* item : line.items) {
            const QSize hint = item->sizeHint();
            if (apply) {
                item->setGeometry(QRect(QPoint(x, y + (line.height - hint.height()) / 2), hint));
            }
            x += hint.width() + spacing_;
        }
        y += line.height + spacing_;
    }
    return y > rect.y() ? y - rect.y() - spacing_ : 0;
}

// ---------------------------------------------------------------------------------------------
// ControlWidget

ControlWidget::ControlWidget(const Control& control, ActionSink sink, QWidget* parent)
    : QWidget(parent), control_(control), sink_(std::move(sink)) {
    if (control.kind == ControlKind::wholeNumberField ||
        control.kind == ControlKind::decimalField) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        caption_ = new QLabel(this);
        caption_->setObjectName(QStringLiteral("fieldCaption"));
        QFont small = caption_->font();
        small.setPixelSize(11);
        caption_->setFont(small);
        edit_ = new QLineEdit(this);
        edit_->setAlignment(Qt::AlignCenter);
        edit_->setTextMargins(5, 5, 5, 5);
        QFont text = edit_->font();
        text.setPixelSize(15);
        edit_->setFont(text);
        edit_->setInputMethodHints(control.kind == ControlKind::decimalField
                                       ? Qt::ImhFormattedNumbersOnly
                                       : Qt::ImhDigitsOnly);
        column->addWidget(caption_);
        column->addWidget(edit_);
        edit_->setText(QString::fromStdString(control.text->text()));
        // The user's keystrokes go to the handler; the controller's own changes (the handler's
        // filtered text, a build record) only reach the editor's text through this listener.
        connect(edit_, &QLineEdit::textEdited, this, &ControlWidget::onEdited);
        control.text->addListener([guard = QPointer<ControlWidget>(this)](const std::string& t) {
            if (guard) guard->showText(t);
        });
    } else {
        auto* row = new FlowLayout(this, kGap, Qt::AlignLeft);
        static_cast<void>(row);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ControlWidget::refresh(const GlobalState& state, bool retranslate) {
    ControlView view = buff_panel::evaluate(control_, state);
    if (view_ && *view_ == view && !retranslate) return;
    if (view.field) {
        showField(*view.field);
    } else {
        if (chips_.size() != view.chips.size()) buildChips(view);
        showChips(view);
    }
    view_ = std::move(view);
}

void ControlWidget::buildChips(const ControlView& view) {
    for (Chip* chip : chips_) delete chip;
    chips_.clear();
    const Chip::Kind kind =
        control_.kind == ControlKind::toggleChip ? Chip::Kind::toggle : Chip::Kind::option;
    for (std::size_t i = 0; i < view.chips.size(); ++i) {
        // Info chips are drawn as option chips so that the ones the tables mark selected show
        // their selected fill; their taps still only run the buff update.
        auto* chip = new Chip(kind, QString(), this);
        layout()->addWidget(chip);
        chips_.push_back(chip);
        const bool stackRow = control_.kind == ControlKind::stackChips ||
                              control_.kind == ControlKind::toggleOffStackChips;
        connect(chip, &QAbstractButton::clicked, this, [this, chip, i, stackRow] {
            // The chip shows what the build holds, never its own click; the handler decides.
            if (view_ && i < view_->chips.size()) {
                const QSignalBlocker block(chip);
                chip->setSelected(view_->chips[i].selected);
            }
            if (stackRow) {
                sink_(control_, buff_panel::Pick{i});
            } else {
                sink_(control_, buff_panel::Tap{});
            }
        });
    }
}

void ControlWidget::showChips(const ControlView& view) {
    for (std::size_t i = 0; i < view.chips.size(); ++i) {
        const buff_panel::ChipView& shown = view.chips[i];
        Chip* chip = chips_[i];
        const QSignalBlocker block(chip);
        chip->setText(shownText(shown.label));
        chip->setToolTip(shown.tooltip.empty() ? QString() : shownText(shown.tooltip));
        chip->setSelected(shown.selected);
        chip->setSelectedColor(fill(shown.colors.selected));
        chip->setBackgroundColor(fill(shown.colors.background));
        chip->updateGeometry();
    }
    updateGeometry();
}

void ControlWidget::showField(const buff_panel::FieldView& view) {
    const QString label = shownText(view.label);
    edit_->setPlaceholderText(label);
    caption_->setText(label);
    setFixedWidth(view.width);
    edit_->setFixedHeight(kFieldHeight - caption_->sizeHint().height());
    showText(view.text);
}

void ControlWidget::showText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit_->text() != shown) {
        const int cursor = edit_->cursorPosition();
        edit_->setText(shown);
        edit_->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    // The caption stands over the text; an empty field shows the label inside instead.
    caption_->setVisible(!shown.isEmpty());
}

void ControlWidget::onEdited(const QString& text) {
    sink_(control_, buff_panel::Edit{text.toStdString()});
    // An edit the filter refuses changes no controller text, so nothing else puts the kept text
    // back into the editor.
    showText(control_.text->text());
}

// ---------------------------------------------------------------------------------------------
// BlockWidget

BlockWidget::BlockWidget(const Block& block, const ActionSink& sink, QWidget* parent)
    : QWidget(parent), block_(block) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const buff_panel::Row& row : block.rows) {
        auto* line = new QWidget(this);
        auto* flow = new FlowLayout(line, kGap, lineAlignment(row.align));
        for (const Control& control : row.controls) {
            auto* widget = new ControlWidget(control, sink, line);
            flow->addWidget(widget);
            controls_.push_back(widget);
        }
        column->addWidget(line);
        if (row.gapAfter > 0) column->addSpacing(row.gapAfter);
    }
}

void BlockWidget::refresh(const GlobalState& state, bool retranslate) {
    for (ControlWidget* widget : controls_) {
        const bool shown = buff_panel::isShown(widget->control(), state);
        if (shown) widget->refresh(state, retranslate);
        if (widget->isVisibleTo(this) != shown) widget->setVisible(shown);
    }
}

}  // namespace buff_panel_widgets

// -------------------------------------------------------------------------------------------------
// BuffPanel

using buff_panel_widgets::BlockWidget;

namespace {

QLabel* textLine(QWidget* parent, int pixelSize) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

BuffPanel::BuffPanel(QWidget* parent) : BuffPanel(program::state(), program::inputs(), parent) {}

BuffPanel::BuffPanel(GlobalState& state, BuildInputs& inputs, QWidget* parent)
    : Card(parent), BuffPanelState(state, inputs) {
    setObjectName(QStringLiteral("buffPanel"));
    setPadding(10);
    setRadius(10);
    setSurfaceColor(QColor(255, 255, 255, 204));
    build();
    rebuildOnChange_ =
        std::make_unique<RebuildOnChange>(this, globalState, [this] { rebuildNow(); });
    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this, [this] {
        retranslate_ = true;
        markNeedsBuild();
    });
    // A record applied from anywhere marks the panel where it would mark itself.
    recordSteps_ = buildInputs.recordSteps.addListener([this] { markNeedsBuild(); });
    global_state::buffPanelKey().attach(this);
    rebuildNow();
}

BuffPanel::~BuffPanel() {
    buildInputs.recordSteps.removeListener(recordSteps_);
    global_state::buffPanelKey().detach(this);
}

void BuffPanel::build() {
    QVBoxLayout* column = contentLayout();
    column->setSpacing(0);
    title_ = textLine(this, 20);
    title_->setObjectName(QStringLiteral("buffPanelTitle"));
    column->addWidget(title_);
    column->addSpacing(10);

    characterBuffsHost_ = new QVBoxLayout;
    characterBuffsHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(characterBuffsHost_);

    const auto makeTile = [this, column](PanelChild child, QLabel** heading) {
        auto* tile = new ExpansionTile(QString(), this);
        tile->contentLayout()->setSpacing(0);
        if (heading != nullptr) {
            *heading = textLine(tile, 15);
            tile->contentLayout()->addWidget(*heading);
            tile->contentLayout()->addSpacing(10);
        }
        connect(tile, &ExpansionTile::expansionChanged, this, [this, child](bool expanded) {
            if (expansion_.expanded(child) != expanded) expansion_.toggle(child);
        });
        column->addWidget(tile);
        return tile;
    };

    weaponTile_ = makeTile(PanelChild::weaponTile, &weaponHeading_);
    weaponBlocks_.host = new QVBoxLayout;
    weaponTile_->contentLayout()->addLayout(weaponBlocks_.host);

    artifactTile_ = makeTile(PanelChild::artifactTile, &artifactHeading_);
    artifactBlocks_.host = new QVBoxLayout;
    artifactBlocks_.host->setSpacing(10);
    artifactTile_->contentLayout()->addLayout(artifactBlocks_.host);
    artifactTile_->contentLayout()->addSpacing(10);

    teamBuffsHost_ = new QVBoxLayout;
    teamBuffsHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(teamBuffsHost_);

    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    manualTile_ = makeTile(PanelChild::manualAdjustsTile, nullptr);
    manualBlock_ = std::make_unique<Block>(buff_panel::manualAdjustBlock(*this));
    manualView_ = new BlockWidget(*manualBlock_, sink, manualTile_);
    manualTile_->contentLayout()->addWidget(manualView_);

    customTile_ = makeTile(PanelChild::customCharacterTile, nullptr);
    customBlock_ = std::make_unique<Block>(buff_panel::customMultiplierBlock(*this));
    customView_ = new BlockWidget(*customBlock_, sink, customTile_);
    customTile_->contentLayout()->addWidget(customView_);
    column->addStretch(1);
}

ExpansionTile* BuffPanel::tile(PanelChild child) const {
    switch (child) {
        case PanelChild::weaponTile:
            return weaponTile_;
        case PanelChild::artifactTile:
            return artifactTile_;
        case PanelChild::manualAdjustsTile:
            return manualTile_;
        case PanelChild::customCharacterTile:
            return customTile_;
        default:
            return nullptr;
    }
}

void BuffPanel::setWeaponBlocks(std::vector<Block> blocks) {
    fillBlockList(weaponBlocks_, std::move(blocks));
}

void BuffPanel::setArtifactBlocks(std::vector<Block> blocks) {
    fillBlockList(artifactBlocks_, std::move(blocks));
}

void BuffPanel::fillBlockList(BlockList& list, std::vector<Block> blocks) {
    for (BlockWidget* view : list.views) delete view;
    list.views.clear();
    list.blocks = std::move(blocks);
    const buff_panel_widgets::ActionSink sink =
        [this](const Control& control, const UserAction& action) { onAction(control, action); };
    for (const Block& block : list.blocks) {
        auto* view = new BlockWidget(block, sink, this);
        list.host->addWidget(view);
        list.views.push_back(view);
    }
    rebuildNow();
}

void BuffPanel::setCharacterBuffs(QWidget* panel) {
    characterBuffsHost_->addWidget(panel);
}

void BuffPanel::setTeamBuffs(QWidget* panel) {
    teamBuffsHost_->addWidget(panel);
}

void BuffPanel::onAction(const Control& control, const UserAction& action) {
    buff_panel::apply(control, action, *this);
}

void BuffPanel::markNeedsBuild() {
    // One rebuild per event-loop turn, however many notifications the turn brings.
    rebuildOnChange_->schedule();
}

void BuffPanel::rebuildNow() {
    // This rebuild shows every change so far; the one waiting for the next turn would repeat it.
    rebuildOnChange_->cancel();
    ++rebuilds_;
    const bool retranslate = retranslate_ || rebuilds_ == 1;
    retranslate_ = false;

    const auto children = buff_panel::panelChildren(variables.currentcharacter);
    expansion_.show(children);
    const auto isShownChild = [&children](PanelChild child) {
        return std::any_of(children.begin(), children.end(),
                           [child](const auto& entry) { return entry.child == child; });
    };
    for (const auto& entry : children) {
        if (entry.child == PanelChild::title) {
            if (retranslate) title_->setText(l10n::t(entry.title));
            continue;
        }
        ExpansionTile* shownTile = tile(entry.child);
        if (shownTile == nullptr) continue;
        if (retranslate) shownTile->setTitle(l10n::t(entry.title));
        if (shownTile->isExpanded() != expansion_.expanded(entry.child)) {
            shownTile->setExpanded(expansion_.expanded(entry.child), false);
        }
        if (retranslate && !entry.heading.empty()) {
            QLabel* heading =
                entry.child == PanelChild::weaponTile ? weaponHeading_ : artifactHeading_;
            heading->setText(l10n::t(entry.heading));
        }
    }
    const bool custom = isShownChild(PanelChild::customCharacterTile);
    if (customTile_->isVisibleTo(this) != custom) customTile_->setVisible(custom);

    // A collapsed tile keeps its widgets; they are brought up to date all the same, so that
    // opening it shows the build as it is.
    for (BlockList* list : {&weaponBlocks_, &artifactBlocks_}) {
        for (BlockWidget* view : list->views) {
            const bool shown = buff_panel::holds(view->block().shownWhen, globalState);
            if (shown) view->refresh(globalState, retranslate);
            if (view->isVisibleTo(this) != shown) view->setVisible(shown);
        }
    }
    manualView_->refresh(globalState, retranslate);
    customView_->refresh(globalState, retranslate);
}
