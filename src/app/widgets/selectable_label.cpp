#include "app/widgets/selectable_label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {
// A line width beyond any text: the text layout takes it as no limit.
constexpr qreal kUnboundedWidth = 1e9;

// The text option a label's document starts from.
const QTextOption& documentOption() {
    static const QTextOption option = QTextDocument().defaultTextOption();
    return option;
}
}  // namespace

SelectableLabel::SelectableLabel(QWidget* parent) : SelectableLabel(QString(), parent) {}

SelectableLabel::SelectableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

SelectableLabel::~SelectableLabel() = default;

bool SelectableLabel::Settings::operator==(const Settings& other) const {
    return margin == other.margin && indent == other.indent && alignment == other.alignment &&
           format == other.format && interaction == other.interaction && frame == other.frame &&
           direction == other.direction && contents == other.contents && policy == other.policy &&
           minimum == other.minimum && maximum == other.maximum && font == other.font;
}

SelectableLabel::Settings SelectableLabel::settings() const {
    Settings now;
    now.font = font();
    now.contents = contentsMargins();
    now.policy = sizePolicy();
    now.minimum = minimumSize();
    now.maximum = maximumSize();
    now.margin = margin();
    now.indent = indent();
    now.alignment = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    now.format = int(textFormat());
    now.interaction = int(textInteractionFlags());
    now.frame = frameWidth();
    now.direction = int(layoutDirection());
    return now;
}

SelectableLabel::Entry& SelectableLabel::entry() const {
    // A style sheet can change the font and the margins: polish before reading them.
    ensurePolished();
    Settings now = settings();
    if (!settingsKnown_ || !(now == settings_)) {
        settings_ = std::move(now);
        settingsKnown_ = true;
        for (Entry& stale : entries_) stale.used = 0;
    }
    const QString shown = text();
    Entry* oldest = &entries_.front();
    for (Entry& candidate : entries_) {
        if (candidate.used != 0 && candidate.text == shown) {
            candidate.used = ++clock_;
            return candidate;
        }
        if (candidate.used < oldest->used) oldest = &candidate;
    }
    Entry& fresh = *oldest;
    fresh.text = shown;
    // An unwrapped plain text is measured once, without filling QLabel's document: its hint is
    // its minimum and its height at every width.
    fresh.unwrapped = !wordWrap() && plainText();
    if (fresh.unwrapped) {
        fresh.hint = plainSize();
        fresh.minimum = fresh.hint;
    } else {
        fresh.hint = QLabel::sizeHint();
        fresh.minimum = QLabel::minimumSizeHint();
    }
    fresh.heights.fill({-1, 0});
    fresh.nextHeight = 0;
    fresh.used = ++clock_;
    return fresh;
}

QSize SelectableLabel::sizeHint() const {
    if (!pixmap().isNull()) return QLabel::sizeHint();
    return entry().hint;
}

QSize SelectableLabel::minimumSizeHint() const {
    if (!pixmap().isNull()) return QLabel::minimumSizeHint();
    return entry().minimum;
}

int SelectableLabel::heightForWidth(int width) const {
    if (!pixmap().isNull()) return QLabel::heightForWidth(width);
    Entry& known = entry();
    if (known.unwrapped) return known.hint.height();
    for (const auto& [seenWidth, height] : known.heights) {
        if (seenWidth == width) return height;
    }
    const int height = QLabel::heightForWidth(width);
    known.heights[std::size_t(known.nextHeight)] = {width, height};
    known.nextHeight = (known.nextHeight + 1) % int(known.heights.size());
    return height;
}

bool SelectableLabel::event(QEvent* event) {
    // A new style can change what the font and margins measure without changing either value.
    if (event->type() == QEvent::StyleChange) settingsKnown_ = false;
    return QLabel::event(event);
}

bool SelectableLabel::plainText() const {
    if (text().isEmpty() || !pixmap().isNull() || movie() || buddy() || isRightToLeft()) {
        return false;
    }
    if (textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText) return false;
    if (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())) return false;
    // A line break would make a second block of the document.
    for (const QChar c : text()) {
        if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            return false;
        }
    }
    return true;
}

bool SelectableLabel::paintsPlainly() const {
    return plainText() && isEnabled() && !hasFocus() && !hasSelectedText();
}

QSize SelectableLabel::plainSize() const {
    // As QLabel measures an unwrapped text: its document at no set width, less its margins,
    // plus the margin and indent around it and the contents margins.
    QTextLayout layout(text(), font());
    QTextOption option = documentOption();
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnboundedWidth);
    layout.endLayout();
    const QSize text(int(std::ceil(line.naturalTextWidth())), int(std::ceil(line.height())));
    int horizontal = 2 * margin();
    int vertical = horizontal;
    int inset = indent();
    if (inset < 0 && frameWidth()) inset = fontMetrics().horizontalAdvance(u'x') - margin() * 2;
    if (inset > 0) {
        const int align = int(QStyle::visualAlignment(layoutDirection(), alignment()));
        if (align & (Qt::AlignLeft | Qt::AlignRight)) horizontal += inset;
        if (align & (Qt::AlignTop | Qt::AlignBottom)) vertical += inset;
    }
    const QMargins contents = contentsMargins();
    return QSize(text.width() + horizontal + contents.left() + contents.right(),
                 text.height() + vertical + contents.top() + contents.bottom())
        .expandedTo(minimumSize());
}

QRect SelectableLabel::documentBox() const {
    // The rectangle QLabel gives its document: the contents less margin and indent.
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int align = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    int inset = indent();
    if (inset < 0 && frameWidth()) inset = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (inset > 0) {
        if (align & Qt::AlignLeft) box.setLeft(box.left() + inset);
        if (align & Qt::AlignRight) box.setRight(box.right() - inset);
        if (align & Qt::AlignTop) box.setTop(box.top() + inset);
        if (align & Qt::AlignBottom) box.setBottom(box.bottom() - inset);
    }
    return box;
}

bool SelectableLabel::layOutPlainly(int width) {
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    if (layout_ && layoutText_ == text() && layoutWidth_ == width && layoutFlags_ == flags &&
        layoutFont_ == font()) {
        return !layoutOverflows_;
    }
    layoutText_ = text();
    layoutFont_ = font();
    layoutWidth_ = width;
    layoutFlags_ = flags;
    layoutOverflows_ = false;
    layout_ = std::make_unique<QTextLayout>(layoutText_, layoutFont_);
    // As QLabel sets its document up: the label's alignment and wrapping, the box's width.
    QTextOption option = documentOption();
    option.setAlignment(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(width);
        if (line.naturalTextWidth() > width) {
            // An unwrapped text wider than the box widens the document to the text, which is
            // then not aligned; a wrapped one widens it for every line, which only QLabel's
            // document knows how to lay out.
            if (wordWrap()) layoutOverflows_ = true;
            line.setLineWidth(line.naturalTextWidth());
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_->endLayout();
    layoutHeight_ = y;
    return !layoutOverflows_;
}

void SelectableLabel::paintPlainly(QPainter& painter, const QRect& box) {
    drawFrame(&painter);
    // Placed and coloured as QLabel places and colours its document.
    const int align = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    qreal top = 0;
    if (align & Qt::AlignVCenter) {
        top = std::max((box.height() - layoutHeight_) / 2, qreal(0));
    } else if (align & Qt::AlignBottom) {
        top = std::max(box.height() - layoutHeight_, qreal(0));
    }
    const QRect shown = QRectF(box.x(), top + box.y(), box.width(), box.height()).toAlignedRect();
    QStyleOption option;
    option.initFrom(this);
    painter.translate(shown.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), shown.size()));
    painter.setPen(option.palette.color(foregroundRole()));
    layout_->draw(&painter, QPointF(0, 0));
    ++plainPaints_;
}

void SelectableLabel::paintEvent(QPaintEvent* event) {
    if (paintsPlainly()) {
        const QRect box = documentBox();
        if (layOutPlainly(box.width())) {
            QPainter painter(this);
            paintPlainly(painter, box);
            return;
        }
    }
    // A new text reaches the label's text document only when it is painted, and laying the
    // document out there asks for the whole label to be painted again: a second paint of the
    // label and of everything under it, showing what this one has just drawn. Every change that
    // lays the document out anew has already asked for the whole label to be painted, so the
    // requests made while painting are dropped.
    QObject* control = nullptr;
    for (QObject* child : children()) {
        if (child->inherits("QWidgetTextControl")) control = child;
    }
    const bool blocked = control && control->blockSignals(true);
    QLabel::paintEvent(event);
    if (control) control->blockSignals(blocked);
}

void startAfresh(QLabel* label) {
    if (label->hasSelectedText()) label->setSelection(0, 0);
    if (label->hasFocus()) label->clearFocus();
}
