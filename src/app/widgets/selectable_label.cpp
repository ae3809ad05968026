#include "app/widgets/selectable_label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <algorithm>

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
    fresh.hint = QLabel::sizeHint();
    fresh.minimum = QLabel::minimumSizeHint();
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

void SelectableLabel::paintEvent(QPaintEvent* event) {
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
