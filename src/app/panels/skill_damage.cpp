#include "app/panels/skill_damage.h"

#include "core/program.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/l10n/localization.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/card.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/rebuild_on_change.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace skill_damage_view {

namespace {

using skill_damage::EvaluatedRow;
using skill_damage::RowKind;

constexpr int kRowTextPixels = 15;
constexpr int kHeadingPixels = 20;
// Space between a value and the next caption of a damage row's value line.
constexpr int kValueGap = 6;

QColor colorOf(skill_damage::Colour argb) {
    return QColor::fromRgba(argb);
}

// A selectable text of a row. Its colour is a style sheet of its own: the program's style
// sheet re-polishes widgets and drops palettes set on them. Black, the panel's text colour, and
// an invalid colour need none.
class RowText : public QLabel {
  public:
    explicit RowText(QWidget* parent) : QLabel(parent) {}

    QColor color() const { return color_.isValid() ? color_ : QColor(Qt::black); }
    void setColor(const QColor& color) {
        if (color == color_) return;
        color_ = color;
        const bool plain = !color.isValid() || color == QColor(Qt::black);
        setStyleSheet(plain ? QString()
                            : QStringLiteral("color: rgba(%1, %2, %3, %4);")
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue())
                                  .arg(color.alpha()));
    }

  private:
    QColor color_;
};

RowText* makeText(QWidget* parent, int pixels = kRowTextPixels) {
    auto* label = new RowText(parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// An invalid colour gives the text back the panel's text colour.
void setTextColor(QLabel* label, const QColor& color) {
    static_cast<RowText*>(label)->setColor(color);
}

QColor textColor(const QLabel* label) {
    return static_cast<const RowText*>(label)->color();
}

QString labelText(const std::vector<skill_damage::LabelText>& pieces) {
    QString text;
    for (const skill_damage::LabelText& piece : pieces) {
        text += piece.translate ? l10n::t(piece.text) : QString::fromStdString(piece.text);
    }
    return text;
}

// The caption and the value of a value line sit side by side with nothing between them.
QHBoxLayout* makeLine(QVBoxLayout* lines) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    lines->addLayout(line);
    return line;
}

}  // namespace

RowWidget::RowWidget(const EvaluatedRow& row, QWidget* parent)
    : QScrollArea(parent), key_(row.key), kind_(row.kind), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    lines_ = new QVBoxLayout(content_);
    lines_->setContentsMargins(0, 2, 0, 2);
    lines_->setSpacing(2);
    lines_->setSizeConstraint(QLayout::SetMinimumSize);
    setWidget(content_);
    // setWidget() makes the content paint its background; the card shows through instead.
    content_->setAutoFillBackground(false);
    // The strip's height includes the scroll bar while the row is wider than its card.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

RowWidget::~RowWidget() = default;

QString RowWidget::labelText() const {
    return label_ && !label_->isHidden() ? label_->text() : QString();
}

QColor RowWidget::labelColor() const {
    return label_ ? textColor(label_) : QColor();
}

QSize RowWidget::sizeHint() const {
    const QSize content = content_->sizeHint();
    const QScrollBar* bar = horizontalScrollBar();
    const int barHeight = bar->maximum() > 0 ? bar->sizeHint().height() : 0;
    return {content.width(), content.height() + barHeight};
}

QSize RowWidget::minimumSizeHint() const {
    return {60, sizeHint().height()};
}

QLabel* RowWidget::addLabelLine() {
    label_ = makeText(content_);
    lines_->addWidget(label_);
    return label_;
}

AnimatedBar* RowWidget::addBarLine(int layers) {
    bar_ = new AnimatedBar(layers, content_);
    bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lines_->addWidget(bar_);
    return bar_;
}

void RowWidget::setLabel(const EvaluatedRow& row) {
    if (!label_) return;
    // Translating the pieces again on every rebuild costs more than comparing them; a change
    // of language lays the panel out anew (see SkillDamagePanel::rebuild).
    if (row.label != labelPieces_) {
        labelPieces_ = row.label;
        setTextIfChanged(label_, skill_damage_view::labelText(row.label));
    }
    label_->setHidden(label_->text().isEmpty());
    setTextColor(label_, colorOf(row.labelColour));
}

void RowWidget::finishBar(bool animate) {
    if (!bar_) return;
    if (!animate) bar_->finishAnimations();
    double widest = 0;
    for (int i = 0; i < bar_->layerCount(); ++i) widest = std::max(widest, bar_->targetWidth(i));
    // The bar line is as wide as its longest bar, so a long bar scrolls instead of being cut.
    const int minimum = int(std::ceil(widest));
    if (bar_->minimumWidth() != minimum) bar_->setMinimumWidth(minimum);
}

DamageRowWidget::DamageRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    addLabelLine();
    QHBoxLayout* line = makeLine(lines());
    for (int i = 0; i < 3; ++i) {
        captions_[i] = makeText(widget());
        captions_[i]->setObjectName(QStringLiteral("caption%1").arg(i));
        values_[i] = makeText(widget());
        values_[i]->setObjectName(QStringLiteral("value%1").arg(i));
        line->addWidget(captions_[i]);
        line->addWidget(values_[i]);
        if (i < 2) line->addSpacing(kValueGap);
    }
    line->addStretch(1);
    addBarLine(3);
}

void DamageRowWidget::apply(const EvaluatedRow& row, const RowTexts& texts, bool animate) {
    setLabel(row);
    if (!row.damage) return;
    const skill_damage::EvaluatedDamage& damage = *row.damage;
    for (int i = 0; i < 3; ++i) {
        setTextIfChanged(captions_[i], texts.captions[i]);
        setTextIfChanged(values_[i], QString::fromStdString(damage.texts[i]));
        const QColor color = damage.colours ? colorOf((*damage.colours)[i]) : QColor();
        colored_ = damage.colours.has_value();
        setTextColor(values_[i], color);
        // Crit at the back, expectation over it, non-crit in front.
        bar()->setLayer(layerOf(i), color, damage.barWidths[i]);
    }
    finishBar(animate);
}

QStringList DamageRowWidget::valueTexts() const {
    return {values_[0]->text(), values_[1]->text(), values_[2]->text()};
}

QStringList DamageRowWidget::captionTexts() const {
    return {captions_[0]->text(), captions_[1]->text(), captions_[2]->text()};
}

QColor DamageRowWidget::valueColor(int index) const {
    // The value of a row without an element colour has the plain text colour.
    return colored_ ? textColor(values_.at(index)) : QColor();
}

StatBarRowWidget::StatBarRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    addLabelLine();
    addBarLine(1);
}

void StatBarRowWidget::apply(const EvaluatedRow& row, const RowTexts&, bool animate) {
    setLabel(row);
    if (row.bar) bar()->setLayer(0, colorOf(row.bar->colour), row.bar->width);
    finishBar(animate);
}

ValueLineRowWidget::ValueLineRowWidget(const EvaluatedRow& row, QWidget* parent)
    : RowWidget(row, parent) {
    addLabelLine();
    if (row.valueText) {
        valueLine_ = new QWidget(widget());
        auto* line = new QHBoxLayout(valueLine_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        caption_ = makeText(valueLine_);
        value_ = makeText(valueLine_);
        value_->setObjectName(QStringLiteral("value"));
        line->addWidget(caption_);
        line->addWidget(value_);
        line->addStretch(1);
        lines()->addWidget(valueLine_);
    }
    if (row.bar) addBarLine(1);
}

void ValueLineRowWidget::apply(const EvaluatedRow& row, const RowTexts&, bool animate) {
    setLabel(row);
    if (valueLine_) {
        valueLine_->setVisible(row.valueText.has_value());
        if (row.valueText) {
            setTextIfChanged(caption_, skill_damage_view::labelText(row.valueText->caption));
            setTextIfChanged(value_,
                             QString::fromStdString(row.valueText->text + row.valueText->suffix));
            setTextColor(value_, colorOf(row.valueText->colour));
        }
    }
    if (bar()) {
        bar()->setVisible(row.bar.has_value());
        if (row.bar) bar()->setLayer(0, colorOf(row.bar->colour), row.bar->width);
    }
    finishBar(animate);
}

QString ValueLineRowWidget::valueLineText() const {
    if (!valueLine_ || valueLine_->isHidden()) return {};
    return caption_->text() + value_->text();
}

QColor ValueLineRowWidget::valueColor() const {
    return value_ ? textColor(value_) : QColor();
}

RowWidget* makeRowWidget(const EvaluatedRow& row, QWidget* parent) {
    switch (row.kind) {
        case RowKind::single:
        case RowKind::summed:
        case RowKind::precomputed:
            return new DamageRowWidget(row, parent);
        case RowKind::statBar:
            return new StatBarRowWidget(row, parent);
        case RowKind::valueLine:
            return new ValueLineRowWidget(row, parent);
    }
    return new ValueLineRowWidget(row, parent);
}

}  // namespace skill_damage_view

// ---------------------------------------------------------------------------------------------

using skill_damage_view::RowTexts;
using skill_damage_view::RowWidget;

namespace {

// The palest red of the material palette.
const QColor kPanelBackground = QColor::fromRgba(0xFFFFEBEE);
// White at 80 % opacity.
const QColor kCardSurface(255, 255, 255, 204);
// The cards' spacing inside and around them; the kit's card draws its body inset by kMargin.
constexpr int kCardSpacing = 10;

RowTexts rowTexts() {
    RowTexts texts;
    for (std::size_t i = 0; i < skill_damage::kDamageCaptionKeys.size(); ++i) {
        texts.captions[i] = l10n::t(skill_damage::kDamageCaptionKeys[i]) + QLatin1Char(':');
    }
    return texts;
}

}  // namespace

SkillDamagePanel::SkillDamagePanel(QWidget* parent) : SkillDamagePanel(program::state(), parent) {}

SkillDamagePanel::SkillDamagePanel(GlobalState& state, QWidget* parent)
    : QWidget(parent),
      globalState_(state),
      state_(*this, state),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      column_(new QVBoxLayout(content_)) {
    setObjectName(QStringLiteral("skillDamage"));
    // Labels, captions and headings are black; coloured texts carry their own colour. A row's
    // sideways scroll bar is slimmer than the program's, under every row that is too wide.
    setStyleSheet(QStringLiteral(
        "QLabel { color: black; }"
        "QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:horizontal { background: rgba(0, 0, 0, 56); border-radius: 2px;"
        " margin: 1px 0; min-width: 32px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {"
        " background: transparent; }"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll_);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    const int outside = kCardSpacing - Card::kMargin;
    column_->setContentsMargins(outside, outside, outside, outside);
    column_->setSpacing(2 * outside);
    // The cards stand in the middle when the panel is taller than they are.
    column_->addStretch(1);
    column_->addStretch(1);
    scroll_->setWidget(content_);
    content_->setAutoFillBackground(false);
    content_->installEventFilter(this);

    // One rebuild for however many changes arrive before the event loop turns (a drag's steps,
    // a record applied field by field).
    rebuildOnChange_ = std::make_unique<RebuildOnChange>(this, globalState_, [this] { rebuild(); });
    rebuild();
}

SkillDamagePanel::~SkillDamagePanel() {
    global_state::skillDamageKey().detach(&state_);
}

bool SkillDamagePanel::rebuildPending() const {
    return rebuildOnChange_->pending();
}

void SkillDamagePanel::rebuild() {
    // This rebuild shows every change so far; the one waiting for the next turn would repeat it.
    rebuildOnChange_->cancel();
    ++rebuilds_;
    model_ =
        skill_damage::buildSkillDamageModel(skill_damage::EvalContext{variables, globalState_});
    std::vector<std::string> keys = skill_damage::structureKeys(model_);
    const RowTexts texts = rowTexts();
    const QString language = l10n::Localization::instance().languageCode();
    if (built_ && keys == keys_ && language == language_) {
        updateInPlace(texts);
    } else {
        const bool sameCharacter = built_ && variables.currentcharacter == character_;
        keys_ = std::move(keys);
        layOut(texts, sameCharacter);
    }
    character_ = variables.currentcharacter;
    language_ = language;
    built_ = true;
    emit rebuilt();
}

void SkillDamagePanel::updateInPlace(const RowTexts& texts) {
    std::size_t r = 0;
    const auto applyRow = [&](const skill_damage::EvaluatedRow& row) {
        rows_[r++]->apply(row, texts, true);
    };
    for (const skill_damage::Card& card : model_.cards) {
        for (const skill_damage::EvaluatedEntry& entry : card.entries) {
            if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) {
                applyRow(*row);
            } else if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
                for (const skill_damage::EvaluatedRow& title : tile->title) applyRow(title);
                for (const skill_damage::EvaluatedTileChild& child : tile->children) {
                    if (const auto* childRow = std::get_if<skill_damage::EvaluatedRow>(&child)) {
                        applyRow(*childRow);
                    }
                }
            }
        }
    }
}

void SkillDamagePanel::layOut(const RowTexts& texts, bool sameCharacter) {
    ++structureBuilds_;
    // What carries over to the new widgets of the same character.
    if (sameCharacter) {
        for (const auto& [key, tile] : tilesByKey_) openTiles_[key] = tile->isExpanded();
        shownWidths_.clear();
        for (const auto& [key, row] : rowsByKey_) {
            if (!row->bar()) continue;
            std::vector<double>& widths = shownWidths_[key];
            for (int i = 0; i < row->bar()->layerCount(); ++i) {
                widths.push_back(row->bar()->shownWidth(i));
            }
        }
    } else {
        openTiles_.clear();
        shownWidths_.clear();
    }

    content_->setUpdatesEnabled(false);
    for (QWidget* card : cards_) {
        column_->removeWidget(card);
        delete card;
    }
    cards_.clear();
    headings_.clear();
    rows_.clear();
    rowsByKey_.clear();
    tilesByKey_.clear();
    gapsByKey_.clear();
    cardsByKey_.clear();

    int at = 1;  // after the leading stretch
    for (const skill_damage::Card& card : model_.cards) {
        QWidget* widget = buildCard(card, texts, sameCharacter);
        column_->insertWidget(at++, widget);
        cards_.push_back(widget);
    }
    shownWidths_.clear();
    content_->setUpdatesEnabled(true);
}

QWidget* SkillDamagePanel::buildCard(const skill_damage::Card& card, const RowTexts& texts,
                                     bool sameCharacter) {
    auto* widget = new Card;
    widget->setObjectName(QString::fromStdString(card.key));
    widget->setElevation(0);
    widget->setRadius(10);
    widget->setSurfaceColor(kCardSurface);
    widget->setPadding(kCardSpacing);
    QVBoxLayout* column = widget->contentLayout();
    column->setSpacing(0);

    QLabel* heading = skill_damage_view::makeText(widget, 20);
    heading->setObjectName(QStringLiteral("heading"));
    QFont font = heading->font();
    font.setWeight(QFont::Medium);
    heading->setFont(font);
    heading->setText(l10n::t(card.headingKey));
    column->addWidget(heading);
    column->addSpacing(10);
    headings_.push_back(heading);
    cardsByKey_[card.key] = widget;

    for (const skill_damage::EvaluatedEntry& entry : card.entries) {
        if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) {
            column->addWidget(buildRow(*row, texts, sameCharacter));
        } else if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
            column->addWidget(buildTile(*tile, texts, sameCharacter));
        } else {
            column->addWidget(buildGap(std::get<skill_damage::EvaluatedGap>(entry)));
        }
    }
    return widget;
}

RowWidget* SkillDamagePanel::buildRow(const skill_damage::EvaluatedRow& row, const RowTexts& texts,
                                      bool sameCharacter) {
    RowWidget* widget = skill_damage_view::makeRowWidget(row);
    bool animate = false;
    if (sameCharacter && widget->bar()) {
        // The row was shown before this layout: its bars go on from where they stood.
        if (const auto found = shownWidths_.find(row.key); found != shownWidths_.end()) {
            const std::vector<double>& widths = found->second;
            for (int i = 0; i < widget->bar()->layerCount() && i < int(widths.size()); ++i) {
                widget->bar()->setLayer(i, QColor(), widths[i]);
            }
            widget->bar()->finishAnimations();
            animate = true;
        }
    }
    widget->apply(row, texts, animate);
    rows_.push_back(widget);
    rowsByKey_[row.key] = widget;
    return widget;
}

QWidget* SkillDamagePanel::buildGap(const skill_damage::EvaluatedGap& gap) {
    auto* widget = new QWidget;
    widget->setFixedHeight(int(std::lround(gap.height)));
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gapsByKey_[gap.key] = widget;
    return widget;
}

ExpansionTile* SkillDamagePanel::buildTile(const skill_damage::EvaluatedTile& tile,
                                           const RowTexts& texts, bool sameCharacter) {
    auto* widget = new ExpansionTile(QString());
    widget->setObjectName(QString::fromStdString(tile.key));
    // The title row takes the header's whole width but for the arrow.
    widget->setHeaderLayout(QMargins(0, 0, 0, 0), 4, 0);
    auto* title = new QWidget;
    auto* titleRows = new QVBoxLayout(title);
    titleRows->setContentsMargins(0, 0, 0, 0);
    titleRows->setSpacing(0);
    for (const skill_damage::EvaluatedRow& row : tile.title) {
        titleRows->addWidget(buildRow(row, texts, sameCharacter));
    }
    widget->setTitleWidget(title);
    QVBoxLayout* children = widget->contentLayout();
    children->setContentsMargins(0, 0, 0, 0);
    children->setSpacing(0);
    for (const skill_damage::EvaluatedTileChild& child : tile.children) {
        if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&child)) {
            children->addWidget(buildRow(*row, texts, sameCharacter));
        } else {
            children->addWidget(buildGap(std::get<skill_damage::EvaluatedGap>(child)));
        }
    }
    bool open = tile.startsOpen;
    if (sameCharacter) {
        if (const auto found = openTiles_.find(tile.key); found != openTiles_.end()) {
            open = found->second;
        }
    }
    widget->setExpanded(open, false);
    tilesByKey_[tile.key] = widget;
    return widget;
}

Card* SkillDamagePanel::cardWidget(const std::string& key) const {
    const auto found = cardsByKey_.find(key);
    return found == cardsByKey_.end() ? nullptr : found->second;
}

QString SkillDamagePanel::headingText(const std::string& cardKey) const {
    const Card* card = cardWidget(cardKey);
    const auto* heading = card ? card->findChild<QLabel*>(QStringLiteral("heading")) : nullptr;
    return heading ? heading->text() : QString();
}

RowWidget* SkillDamagePanel::rowWidget(const std::string& key) const {
    const auto found = rowsByKey_.find(key);
    return found == rowsByKey_.end() ? nullptr : found->second;
}

ExpansionTile* SkillDamagePanel::tileWidget(const std::string& key) const {
    const auto found = tilesByKey_.find(key);
    return found == tilesByKey_.end() ? nullptr : found->second;
}

QWidget* SkillDamagePanel::gapWidget(const std::string& key) const {
    const auto found = gapsByKey_.find(key);
    return found == gapsByKey_.end() ? nullptr : found->second;
}

QSize SkillDamagePanel::sizeHint() const {
    // The whole content: the main frame lets the panel take it in windows up to 1200 wide.
    const QSize content = content_->sizeHint();
    return {std::max(content.width(), 300), content.height()};
}

void SkillDamagePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPanelBackground);
}

void SkillDamagePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    global_state::skillDamageKey().attach(&state_);
}

void SkillDamagePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    global_state::skillDamageKey().detach(&state_);
}

bool SkillDamagePanel::eventFilter(QObject* watched, QEvent* event) {
    // A tile opening or a row growing changes the content's height, which the panel reports.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::eventFilter(watched, event);
}
