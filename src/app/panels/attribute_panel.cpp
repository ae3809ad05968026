#include "app/panels/attribute_panel.h"

#include "core/program.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/caption_and_slider.h"
#include "app/widgets/content_scroll_area.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/selectable_label.h"
#include "app/widgets/tap_anchor.h"
#include "core/components/editor/editor_models.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace {

// The shortest a slider of the enemy rows gets before it goes under its caption.
constexpr int kSliderWidth = 150;

// Columns of a text over a value that share the width evenly: all on one row where they fit at
// full size, else on two rows (or four, or eight), so that their texts never shrink or cut. It
// places them itself: again when its size changes, and when a text or font asks for a new layout.
class ResistanceGrid : public QWidget {
  public:
    explicit ResistanceGrid(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void addColumn(QWidget* label, QWidget* value) {
        cells_.push_back({label, value});
        updateGeometry();
    }
    QSize sizeHint() const override {
        const int all = int(cells_.size());
        return {widthFor(all), heightFor(all)};
    }
    // Layouts widen a height for a width to the minimum height, so the minimum is one row: the
    // rows a narrow grid needs come from its height for its width.
    QSize minimumSizeHint() const override { return {widthFor(1), heightFor(int(cells_.size()))}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(columnsFor(width)); }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        place();
    }

  private:
    static constexpr int kColumnGap = 15;
    static constexpr int kRowGap = 10;
    static constexpr int kValueGap = 6;
    struct Cell {
        QWidget* label;
        QWidget* value;
    };

    int widestCell() const {
        int widest = 0;
        for (const Cell& cell : cells_) {
            widest =
                std::max({widest, cell.label->sizeHint().width(), cell.value->sizeHint().width()});
        }
        return widest;
    }
    int widthFor(int columns) const {
        return columns * widestCell() + std::max(0, columns - 1) * kColumnGap;
    }
    // The most columns of the halvings of all that fit `width`.
    int columnsFor(int width) const {
        int columns = std::max(1, int(cells_.size()));
        while (columns > 1 && widthFor(columns) > width) columns = (columns + 1) / 2;
        return columns;
    }
    // The tallest text and the tallest value.
    std::pair<int, int> partHeights() const {
        int label = 0;
        int value = 0;
        for (const Cell& cell : cells_) {
            label = std::max(label, cell.label->sizeHint().height());
            value = std::max(value, cell.value->sizeHint().height());
        }
        return {label, value};
    }
    int rowHeight() const {
        const auto [label, value] = partHeights();
        return label + kValueGap + value;
    }
    int heightFor(int columns) const {
        const int rows = (int(cells_.size()) + columns - 1) / std::max(1, columns);
        return rows * rowHeight() + std::max(0, rows - 1) * kRowGap;
    }
    void place() {
        const int columns = columnsFor(width());
        const int cellWidth = (width() - (columns - 1) * kColumnGap) / columns;
        const int labelHeight = partHeights().first;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const int x = (int(i) % columns) * (cellWidth + kColumnGap);
            const int y = (int(i) / columns) * (rowHeight() + kRowGap);
            const auto put = [&](QWidget* part, int top) {
                const QSize hint = part->sizeHint();
                const int shown = std::min(hint.width(), cellWidth);
                part->setGeometry(x + (cellWidth - shown) / 2, top, shown, hint.height());
            };
            put(cells_[i].label, y);
            put(cells_[i].value, y + labelHeight + kValueGap);
        }
    }

    std::vector<Cell> cells_;
};

QWidget* box(QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("enemyBox"));
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(
        QStringLiteral("#enemyBox { background: rgba(255,255,255,204); border-radius: 10px; }"));
    return widget;
}

// A selectable text; its size goes through the font (not a style sheet) so that a row scaled
// down to fit can shrink it.
QLabel* selectable(QWidget* parent, int pixelSize = 0, const QColor& color = {}) {
    auto* label = new SelectableLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    // The colour goes in a style sheet of the label's own: the program's style sheet re-polishes
    // widgets and drops palettes set on them.
    if (color.isValid()) label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// A row of a label and a slider that shares out the width, with a slider long enough to aim; the
// slider goes under the label where the line is too short for both.
QWidget* sliderRow(QLabel* label, QSlider* slider) {
    auto* row = new QWidget;
    slider->setMinimumWidth(kSliderWidth);
    new CaptionAndSlider(row, label, slider, 6);
    return row;
}

// The column labels come from the model; listed here so the key check sees them.
[[maybe_unused]] constexpr const char* kColumnKeys[] = {
    l10n::key("Physical"), l10n::key("Pyro"),  l10n::key("Hydro"), l10n::key("Dendro"),
    l10n::key("Electro"),  l10n::key("Anemo"), l10n::key("Cryo"),  l10n::key("Geo")};

}  // namespace

AttributePanel::AttributePanel(QWidget* parent) : AttributePanel(program::state(), parent) {}

AttributePanel::AttributePanel(GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("attributePanel"));
    setAutoFillBackground(true);
    QPalette pale = palette();
    pale.setColor(QPalette::Window, QColor(0xFF, 0xF9, 0xC4));
    setPalette(pale);

    auto* content = new QWidget;
    content->setPalette(pale);
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignHCenter);

    const std::array<QString, 5> sectionNames{
        QStringLiteral("Basic Panel"), QStringLiteral("Crit Panel"),
        QStringLiteral("Damageplus Panel"), QStringLiteral("Reaction Panel"),
        QStringLiteral("Options Panel")};
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i] = new PanelSlot(sectionNames[i], content);
    }
    for (std::size_t i = 0; i < 4; ++i) column->addWidget(sections_[i]);

    // Enemy resistance box.
    QWidget* resistanceBox = box(content);
    auto* resistanceColumn = new QVBoxLayout(resistanceBox);
    resistanceTitle_ = selectable(resistanceBox, 20);
    resistanceColumn->addWidget(resistanceTitle_);
    resistanceColumn->addSpacing(10);
    auto* typeRow = new QHBoxLayout;
    enemyTypeLabel_ = selectable(resistanceBox);
    enemyCombo_ = new QComboBox(resistanceBox);
    enemyCombo_->setMinimumHeight(50);
    // Long enemy names must not push the box wider than its column.
    enemyCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    enemyCombo_->setMinimumContentsLength(12);
    enemyCombo_->setStyleSheet(QStringLiteral("font-size: 15px;"));
    for (const editor::EnemyOption& option : editor::enemyOptions()) {
        enemyCombo_->addItem(QString(), option.key);
    }
    connect(enemyCombo_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        state_.setEnemyType(enemyCombo_->itemData(index).toInt());
    });
    typeRow->addStretch();
    typeRow->addWidget(enemyTypeLabel_);
    typeRow->addWidget(enemyCombo_);
    typeRow->addStretch();
    resistanceColumn->addLayout(typeRow);
    // The eight columns share the row evenly; a column too narrow for them at full size puts
    // them on more rows instead of drawing their texts smaller.
    auto* resistanceRow = new ResistanceGrid(resistanceBox);
    const auto columns = editor::resistanceColumns(state_);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        swatches_[i] = QColor::fromRgba(columns[i].labelColor);
        resistanceLabels_[i] = selectable(resistanceRow, 15);
        resistanceValues_[i] = selectable(resistanceRow, 30, Qt::black);
        resistanceRow->addColumn(resistanceLabels_[i], resistanceValues_[i]);
    }
    resistanceColumn->addWidget(resistanceRow);
    column->addWidget(resistanceBox);

    // Enemy defence box.
    QWidget* defenceBox = box(content);
    auto* defenceColumn = new QVBoxLayout(defenceBox);
    defenceTitle_ = selectable(defenceBox, 20);
    defenceColumn->addWidget(defenceTitle_);
    defenceColumn->addSpacing(10);
    levelLabel_ = selectable(defenceBox);
    levelSlider_ = new EditorSlider(editor::kEnemyLevelSlider);
    defenceColumn->addWidget(sliderRow(levelLabel_, levelSlider_));
    defenceLabel_ = selectable(defenceBox);
    defenceSlider_ = new EditorSlider(editor::kEnemyDefenceSlider);
    defenceColumn->addWidget(sliderRow(defenceLabel_, defenceSlider_));
    column->addWidget(defenceBox);
    connect(levelSlider_, &EditorSlider::positionChosen, this, [this](int position) {
        editor::applyEnemyPosition(state_, editor::EnemyField::level, position);
    });
    connect(defenceSlider_, &EditorSlider::positionChosen, this, [this](int position) {
        editor::applyEnemyPosition(state_, editor::EnemyField::defence, position);
    });

    column->addWidget(sections_[4]);
    column->addStretch();
    auto* scroll = new ContentScrollArea(content);
    // A buff toggled in the options panel can resize the breakdown panels above it.
    new TapAnchor(scroll);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    binding_ = std::make_unique<PanelBinding>(this, state_, global_state::attributePanelKey(),
                                              static_cast<AttributePanelState*>(this),
                                              [this] { rebuild(); });
}

AttributePanel::~AttributePanel() = default;

void AttributePanel::setSection(AttributeSection section, QWidget* panel) {
    sections_.at(std::size_t(section))->setPanel(panel);
}

PanelSlot* AttributePanel::section(AttributeSection section) const {
    return sections_.at(std::size_t(section));
}

QColor AttributePanel::resistanceBackground() const {
    // The enemy boxes are white at 80 % opacity.
    const QColor below = palette().color(QPalette::Window);
    const auto mix = [](int below) { return int(std::lround(255 * 0.8 + below * 0.2)); };
    return QColor(mix(below.red()), mix(below.green()), mix(below.blue()));
}

void AttributePanel::colourResistanceLabels() {
    const QColor background = resistanceBackground();
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        if (!resistanceLabels_[i] || !swatches_[i].isValid()) continue;
        const QColor shown = theme::readableShade(swatches_[i], background);
        if (shown == shownColors_[i]) continue;
        shownColors_[i] = shown;
        // A style sheet of the label's own: the program's style sheet drops palettes.
        resistanceLabels_[i]->setStyleSheet(QStringLiteral("color: %1;").arg(shown.name()));
    }
}

void AttributePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) colourResistanceLabels();
}

void AttributePanel::rebuild() {
    colourResistanceLabels();
    resistanceTitle_->setText(l10n::t("EnemyResistance Panel"));
    enemyTypeLabel_->setText(l10n::t("Enemytype") + QStringLiteral(": "));
    {
        const QSignalBlocker block(enemyCombo_);
        const auto options = editor::enemyOptions();
        for (std::size_t i = 0; i < options.size(); ++i) {
            enemyCombo_->setItemText(int(i), l10n::t(options[i].nameKey));
        }
        // A type outside the table (a pasted record) selects nothing.
        const auto index = editor::enemyOptionIndex(state_.enemyType());
        enemyCombo_->setCurrentIndex(index ? int(*index) : -1);
    }
    const auto columns = editor::resistanceColumns(state_);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        resistanceLabels_[i]->setText(l10n::t(columns[i].labelKey));
        resistanceValues_[i]->setText(QString::fromStdString(util::wholeText(columns[i].value)));
    }
    defenceTitle_->setText(l10n::t("EnemyDefence Panel"));
    levelLabel_->setText(l10n::t("EnemyLv") + QStringLiteral(": ") +
                         QString::fromStdString(util::wholeText(state_.enemyLevel())));
    defenceLabel_->setText(l10n::t("EnemyDefenceDebuff") + QStringLiteral("%: ") +
                           QString::fromStdString(util::wholeText(variables.enemydefreduction)) +
                           QStringLiteral("%"));
    levelSlider_->showValue(double(state_.enemyLevel()));
    levelSlider_->setToolTip(QString::number(state_.enemyLevel()));
    defenceSlider_->showValue(double(state_.enemyDefence()));
    defenceSlider_->setToolTip(QString::number(state_.enemyDefence()));
}
