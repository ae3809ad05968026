#include "app/panels/skill_damage_rows/row_widget.h"

#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/theme/themed_sheets.h"
#include "app/widgets/animated_bar.h"
#include "app/widgets/selectable_label.h"

namespace skill_damage_view {

namespace {

using skill_damage::EvaluatedRow;

// A selectable text of a row. Its colour is a style sheet of its own: the program's style
// sheet re-polishes widgets and drops palettes set on them. Black, the panel's text colour, and
// an invalid colour need none.
class RowText : public SelectableLabel {
  public:
    explicit RowText(QWidget* parent) : SelectableLabel(parent) {}

    QColor color() const { return color_.isValid() ? color_ : QColor(Qt::black); }
    void setColor(const QColor& requested) {
        // Every rebuild asks again for the same colour; finding its readable shade is the costly
        // part.
        if (requestedKnown_ && requested == requested_) return;
        requested_ = requested;
        requestedKnown_ = true;
        // A pale swatch (a yellow, a light green, a grey) suits a bar, not a text on the card.
        const QColor color =
            requested.isValid() ? theme::readableShade(requested, rowBackground()) : requested;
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
    QColor requested_;
    bool requestedKnown_ = false;
};

}  // namespace

QColor rowBackground() {
    const double a = kCardSurface.alphaF();
    const auto mix = [a](int top, int below) {
        return int(std::lround(top * a + below * (1 - a)));
    };
    return QColor(mix(kCardSurface.red(), kPanelBackground.red()),
                  mix(kCardSurface.green(), kPanelBackground.green()),
                  mix(kCardSurface.blue(), kPanelBackground.blue()));
}

QColor colorOf(skill_damage::Colour argb) {
    return QColor::fromRgba(argb);
}

QLabel* makeText(QWidget* parent, int pixels) {
    auto* label = new RowText(parent);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

void setLineHeight(QLabel* label, double factor) {
    // A widget cuts what it draws to its own box, so the box never gets lower than the font's
    // ascent and descent together: a tighter one would cut off descenders ("g", "p").
    const int lineBox = int(std::lround(QFontInfo(label->font()).pixelSize() * factor));
    label->setFixedHeight(std::max(lineBox, label->fontMetrics().height()));
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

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

QString rowScrollBarRules() {
    // A groove the whole width of the row shows how far the row reaches, and a thumb that stands
    // out from the card (3:1 at least) shows which part of it is in view; both tall enough to
    // take a drag.
    return QStringLiteral(
        "QScrollBar:horizontal { height: 12px; background: transparent; margin: 0; }"
        "QScrollBar::handle:horizontal { background: rgba(0, 0, 0, 138);"
        " border-radius: 4px; margin: 2px 0; min-width: 32px; }"
        "QScrollBar::handle:horizontal:hover, QScrollBar::handle:horizontal:pressed {"
        " background: rgba(0, 0, 0, 190); }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal {"
        " width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {"
        " background: rgba(0, 0, 0, 20); margin: 4px 0; }");
}

RowWidget::RowWidget(const EvaluatedRow& row, QWidget* parent)
    : QScrollArea(parent), key_(row.key), kind_(row.kind), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The sideways scroll bar under a row too wide for its card has a look of its own.
    setProperty(theme::kScrollBarRulesProperty, rowScrollBarRules());
    lines_ = new QVBoxLayout(content_);
    lines_->setContentsMargins(0, 2, 0, 2);
    lines_->setSpacing(2);
    lines_->setSizeConstraint(QLayout::SetMinimumSize);
    setWidget(content_);
    // setWidget() makes the content paint its background; the card shows through instead.
    content_->setAutoFillBackground(false);
    // The strip's height includes the scroll bar while the row is wider than its card.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
    horizontalScrollBar()->installEventFilter(this);
}

RowWidget::~RowWidget() = default;

void RowWidget::reuseFor(const EvaluatedRow& row, bool keepsPlace) {
    key_ = row.key;
    kind_ = row.kind;
    // A new layout can come with a new language: the label is translated again.
    labelPieces_.reset();
    if (!keepsPlace) showFromStart();
    for (QLabel* text : content_->findChildren<QLabel*>()) startAfresh(text);
}

void RowWidget::showFromStart() {
    horizontalScrollBar()->setValue(0);
}

void RowWidget::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (event->oldSize().width() != width()) showFromStart();
}

QString RowWidget::labelText() const {
    return label_ && !label_->isHidden() ? label_->text() : QString();
}

QColor RowWidget::labelColor() const {
    return label_ ? textColor(label_) : QColor();
}

QSize RowWidget::sizeHint() const {
    const QSize content = content_->sizeHint();
    const QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= 0) return content;
    if (barHeight_ < 0) barHeight_ = bar->sizeHint().height();
    return {content.width(), content.height() + barHeight_};
}

QSize RowWidget::minimumSizeHint() const {
    return {60, sizeHint().height()};
}

bool RowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalScrollBar()) {
        switch (event->type()) {
            case QEvent::StyleChange:
            case QEvent::FontChange:
            case QEvent::Polish:
                // A bar of another height changes the row's height, and the strip must fit
                // again even where its lines kept their sizes.
                barHeight_ = -1;
                fittedKnown_ = false;
                updateGeometry();
                break;
            default:
                break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

bool RowWidget::viewportEvent(QEvent* event) {
    // The lines lay themselves out on every new text and then ask the strip to fit them again,
    // which measures its scroll bars; with the same sizes on both sides it would come to the
    // same ranges and geometry.
    if (event->type() == QEvent::LayoutRequest) {
        const Fit fit{content_->sizeHint(),    content_->minimumSizeHint(),
                      content_->minimumSize(), content_->maximumSize(),
                      content_->size(),        viewport()->size()};
        if (fittedKnown_ && fit == fitted_) return true;
        fitted_ = fit;
        fittedKnown_ = true;
    }
    return QScrollArea::viewportEvent(event);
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
    // The bar line is as wide as its longest bar, so a long bar scrolls instead of being cut;
    // one beyond what a bar lays out stops at that edge.
    const int minimum = AnimatedBar::laidOutWidth(widest);
    if (bar_->minimumWidth() != minimum) bar_->setMinimumWidth(minimum);
}

}  // namespace skill_damage_view
