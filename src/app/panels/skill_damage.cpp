#include "app/panels/skill_damage.h"

#include "core/program.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/l10n/localization.h"
#include "app/panels/skill_damage_rows/damage_row_widget.h"
#include "app/panels/skill_damage_rows/row_widget.h"
#include "app/panels/skill_damage_rows/stat_bar_row_widget.h"
#include "app/panels/skill_damage_rows/value_line_row_widget.h"
#include "app/theme/themed_sheets.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/card.h"
#include "app/widgets/content_scroll_area.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/rebuild_on_change.h"
#include "app/widgets/show_laid_out.h"
#include "app/widgets/spare_pile.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace skill_damage_view {

using skill_damage::EvaluatedRow;
using skill_damage::RowKind;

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

// The widgets a container held in the last layout, taken out of its layout in their order, for
// the new layout to take over where they fit; what is left over is deleted.
struct SpareWidgets {
    SparePile<RowWidget> rows;
    SparePile<ExpansionTile> tiles;
    SparePile<QWidget> gaps;

    // Takes the widgets of `layout` from item `from` on out of it.
    SpareWidgets(QLayout* layout, int from) {
        while (layout->count() > from) {
            QLayoutItem* item = layout->takeAt(from);
            if (QWidget* widget = item->widget()) {
                if (auto* row = qobject_cast<RowWidget*>(widget)) {
                    rows.add(row);
                } else if (auto* tile = qobject_cast<ExpansionTile*>(widget)) {
                    tiles.add(tile);
                } else {
                    gaps.add(widget);
                }
            }
            delete item;
        }
    }

    // The spare row widget that showed `row` before, where it fits, else the first spare that
    // fits, taken, or null.
    RowWidget* takeRow(const skill_damage::EvaluatedRow& row) {
        if (RowWidget* same = rows.takeFirst([&](const RowWidget* spare) {
                return spare->key() == row.key && spare->fits(row);
            })) {
            return same;
        }
        return rows.takeFirst([&](const RowWidget* spare) { return spare->fits(row); });
    }
};

}  // namespace skill_damage_view

// ---------------------------------------------------------------------------------------------

using skill_damage_view::kCardSurface;
using skill_damage_view::kPanelBackground;
using skill_damage_view::RowTexts;
using skill_damage_view::RowWidget;
using skill_damage_view::SpareWidgets;

namespace {

// The cards' headings stand out above their rows' texts.
constexpr int kHeadingPixels = 20;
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
    // Labels, captions and headings are black; coloured texts carry their own colour. (The
    // rows' slimmer sideways scroll bars take their rules from the content, below.)
    setStyleSheet(QStringLiteral("QLabel { color: black; }"));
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
    // A row's bars are styled as the row's scroll area is made, before the row can ask for its
    // own rules: found here, the rules come with that first styling.
    content_->setProperty(theme::kScrollBarRulesProperty, skill_damage_view::rowScrollBarRules());
    // The page's bar is decided here from the full width, never by the area itself: rows that
    // need their own sideways bars once the page's bar takes room make the cards taller, so
    // the area's own choice could switch the bar on and off without end.
    scroll_->installEventFilter(this);

    // One rebuild for however many changes arrive before the event loop turns (a drag's steps,
    // a record applied field by field).
    rebuildOnChange_ = std::make_unique<RebuildOnChange>(this, globalState_, [this] { rebuild(); });
    // Another build's values are read from each row's start, whatever the player scrolled to in
    // the last one; its rebuild follows and leaves them there.
    replaced_ = globalState_.replaced().addListener([this] {
        for (const auto& [key, row] : rowsByKey_) row->showFromStart();
    });
    rebuild();
}

SkillDamagePanel::~SkillDamagePanel() {
    globalState_.replaced().removeListener(replaced_);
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
    // Each row stays where the player scrolled it: another build starts them afresh when it
    // comes (see the constructor).
    const auto applyRow = [&](const skill_damage::EvaluatedRow& row) {
        rows_[r++]->apply(row, texts, true);
    };
    for (const skill_damage::Card& card : model_.cards) {
        for (const skill_damage::EvaluatedEntry& entry : card.entries) {
            if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) {
                applyRow(*row);
            } else if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
                for (const skill_damage::EvaluatedRow& title : tile->title) applyRow(title);
                // Rows built later are built from the model as it is then.
                if (unbuiltTiles_.count(tile->key) != 0) continue;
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
    // The cards of the last layout, by key, for the new one to fill again.
    std::unordered_map<std::string, Card*> spareCards = std::move(cardsByKey_);
    for (QWidget* card : cards_) column_->removeWidget(card);
    cards_.clear();
    headings_.clear();
    rows_.clear();
    rowsByKey_.clear();
    tilesByKey_.clear();
    gapsByKey_.clear();
    cardsByKey_.clear();
    unbuiltTiles_.clear();

    int at = 1;  // after the leading stretch
    for (const skill_damage::Card& card : model_.cards) {
        Card* reused = nullptr;
        if (const auto found = spareCards.find(card.key); found != spareCards.end()) {
            reused = found->second;
            spareCards.erase(found);
        }
        QWidget* widget = buildCard(card, texts, sameCharacter, reused);
        column_->insertWidget(at++, widget);
        cards_.push_back(widget);
    }
    for (const auto& [key, card] : spareCards) delete card;
    shownWidths_.clear();
    showLaidOutNow(content_);
    content_->setUpdatesEnabled(true);
}

QWidget* SkillDamagePanel::buildCard(const skill_damage::Card& card, const RowTexts& texts,
                                     bool sameCharacter, Card* reused) {
    Card* widget = reused;
    QLabel* heading = nullptr;
    if (reused) {
        heading = qobject_cast<QLabel*>(reused->contentLayout()->itemAt(0)->widget());
    } else {
        widget = new Card(content_);
        widget->setObjectName(QString::fromStdString(card.key));
        widget->setElevation(0);
        widget->setRadius(10);
        widget->setSurfaceColor(kCardSurface);
        widget->setPadding(kCardSpacing);
        widget->contentLayout()->setSpacing(0);
        heading = skill_damage_view::makeText(widget, kHeadingPixels);
        heading->setObjectName(QStringLiteral("heading"));
        QFont font = heading->font();
        font.setWeight(QFont::Medium);
        heading->setFont(font);
        widget->contentLayout()->addWidget(heading);
        widget->contentLayout()->addSpacing(10);
    }
    QVBoxLayout* column = widget->contentLayout();
    heading->setText(l10n::t(card.headingKey));
    headings_.push_back(heading);
    cardsByKey_[card.key] = widget;

    // The entries of the last layout: everything after the heading and its spacing.
    SpareWidgets spare(column, 2);
    for (const skill_damage::EvaluatedEntry& entry : card.entries) {
        if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) {
            column->addWidget(buildRow(*row, texts, sameCharacter, widget, &spare));
        } else if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
            column->addWidget(buildTile(*tile, texts, sameCharacter, widget, &spare));
        } else {
            column->addWidget(
                buildGap(std::get<skill_damage::EvaluatedGap>(entry), widget, &spare));
        }
    }
    return widget;
}

RowWidget* SkillDamagePanel::buildRow(const skill_damage::EvaluatedRow& row, const RowTexts& texts,
                                      bool sameCharacter, QWidget* parent, SpareWidgets* spare) {
    RowWidget* widget = spare ? spare->takeRow(row) : nullptr;
    if (widget) {
        // The same row of the same character stays where the player scrolled it.
        widget->reuseFor(row, sameCharacter && widget->key() == row.key);
    } else {
        widget = skill_damage_view::makeRowWidget(row, parent);
    }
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

QWidget* SkillDamagePanel::buildGap(const skill_damage::EvaluatedGap& gap, QWidget* parent,
                                    SpareWidgets* spare) {
    QWidget* widget = spare ? spare->gaps.take() : nullptr;
    if (!widget) widget = new QWidget(parent);
    widget->setFixedHeight(int(std::lround(gap.height)));
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gapsByKey_[gap.key] = widget;
    return widget;
}

ExpansionTile* SkillDamagePanel::buildTile(const skill_damage::EvaluatedTile& tile,
                                           const RowTexts& texts, bool sameCharacter,
                                           QWidget* parent, SpareWidgets* spare) {
    ExpansionTile* widget = spare ? spare->tiles.take() : nullptr;
    QWidget* title = nullptr;
    if (widget) {
        title = widget->titleWidget();
        // The last layout's tile key goes with its handler.
        disconnect(widget, &ExpansionTile::expansionChanged, this, nullptr);
    } else {
        widget = new ExpansionTile(QString(), parent);
        // The title row takes the header's whole width but for the arrow.
        widget->setHeaderLayout(QMargins(0, 0, 0, 0), 4, 0);
        // The title goes into the header while it is empty: moved there with its rows, their
        // whole tree would be styled again.
        title = new QWidget(widget);
        auto* titleRows = new QVBoxLayout(title);
        titleRows->setContentsMargins(0, 0, 0, 0);
        titleRows->setSpacing(0);
        widget->setTitleWidget(title);
        QVBoxLayout* children = widget->contentLayout();
        children->setContentsMargins(0, 0, 0, 0);
        children->setSpacing(0);
    }
    widget->setObjectName(QString::fromStdString(tile.key));
    {
        SpareWidgets spareTitles(title->layout(), 0);
        for (const skill_damage::EvaluatedRow& row : tile.title) {
            title->layout()->addWidget(buildRow(row, texts, sameCharacter, title, &spareTitles));
        }
    }
    SpareWidgets spareChildren(widget->contentLayout(), 0);
    bool open = tile.startsOpen;
    if (sameCharacter) {
        if (const auto found = openTiles_.find(tile.key); found != openTiles_.end()) {
            open = found->second;
        }
    }
    if (open) {
        buildTileChildren(tile, widget, texts, sameCharacter, &spareChildren);
    } else {
        // A closed tile's rows take no room and are not drawn: they are built when it opens.
        unbuiltTiles_.insert(tile.key);
        connect(widget, &ExpansionTile::expansionChanged, this,
                [this, key = tile.key](bool opened) {
                    if (opened) buildUnbuiltTiles(&key);
                });
    }
    widget->setExpanded(open, false);
    tilesByKey_[tile.key] = widget;
    return widget;
}

void SkillDamagePanel::buildTileChildren(const skill_damage::EvaluatedTile& tile,
                                         ExpansionTile* widget, const RowTexts& texts,
                                         bool sameCharacter, SpareWidgets* spare) {
    QVBoxLayout* children = widget->contentLayout();
    for (const skill_damage::EvaluatedTileChild& child : tile.children) {
        if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&child)) {
            children->addWidget(
                buildRow(*row, texts, sameCharacter, children->parentWidget(), spare));
        } else {
            children->addWidget(buildGap(std::get<skill_damage::EvaluatedGap>(child),
                                         children->parentWidget(), spare));
        }
    }
}

void SkillDamagePanel::buildUnbuiltTiles(const std::string* onlyKey) {
    if (unbuiltTiles_.empty()) return;
    const RowTexts texts = rowTexts();
    for (const skill_damage::Card& card : model_.cards) {
        for (const skill_damage::EvaluatedEntry& entry : card.entries) {
            const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry);
            if (!tile || (onlyKey && tile->key != *onlyKey)) continue;
            if (unbuiltTiles_.erase(tile->key) == 0) continue;
            ExpansionTile* widget = tilesByKey_.at(tile->key);
            const int before = widget->contentLayout()->count();
            buildTileChildren(*tile, widget, texts, false);
            // Shown at once where the tile is open, not on a later turn of the event loop.
            for (int i = before; i < widget->contentLayout()->count(); ++i) {
                widget->contentLayout()->itemAt(i)->widget()->show();
            }
        }
    }
    rows_.clear();
    const auto addRow = [this](const skill_damage::EvaluatedRow& row) {
        rows_.push_back(rowsByKey_.at(row.key));
    };
    for (const skill_damage::Card& card : model_.cards) {
        for (const skill_damage::EvaluatedEntry& entry : card.entries) {
            if (const auto* row = std::get_if<skill_damage::EvaluatedRow>(&entry)) {
                addRow(*row);
            } else if (const auto* tile = std::get_if<skill_damage::EvaluatedTile>(&entry)) {
                for (const skill_damage::EvaluatedRow& title : tile->title) addRow(title);
                if (unbuiltTiles_.count(tile->key) != 0) continue;
                for (const skill_damage::EvaluatedTileChild& child : tile->children) {
                    if (const auto* childRow = std::get_if<skill_damage::EvaluatedRow>(&child)) {
                        addRow(*childRow);
                    }
                }
            }
        }
    }
}

void SkillDamagePanel::buildUnbuiltTiles() const {
    // The widgets are built, not changed: what the panel shows stays as it is.
    const_cast<SkillDamagePanel*>(this)->buildUnbuiltTiles(nullptr);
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
    buildUnbuiltTiles();
    const auto found = rowsByKey_.find(key);
    return found == rowsByKey_.end() ? nullptr : found->second;
}

const std::vector<RowWidget*>& SkillDamagePanel::rowWidgets() const {
    buildUnbuiltTiles();
    return rows_;
}

ExpansionTile* SkillDamagePanel::tileWidget(const std::string& key) const {
    const auto found = tilesByKey_.find(key);
    return found == tilesByKey_.end() ? nullptr : found->second;
}

QWidget* SkillDamagePanel::gapWidget(const std::string& key) const {
    buildUnbuiltTiles();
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
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        chooseVerticalBar(scroll_);
    }
    if (watched == scroll_ && event->type() == QEvent::Resize) chooseVerticalBar(scroll_);
    return QWidget::eventFilter(watched, event);
}
