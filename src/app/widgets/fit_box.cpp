#include "app/widgets/fit_box.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/widgets/deferred_work.h"

namespace {

// Below this the content would be unreadable; a box that narrow clips instead.
constexpr double kSmallestScale = 0.25;
// Font hinting makes text shrink in steps, so a scale is refined a few times at most.
constexpr int kFitRounds = 6;

int scaled(int value, double scale) {
    return int(std::lround(value * scale));
}

QSize scaled(const QSize& size, double scale) {
    auto side = [scale](int value) {
        // Unset limits (0 and the largest size) stay what they are.
        return value <= 0 || value >= QWIDGETSIZE_MAX ? value : std::max(1, scaled(value, scale));
    };
    return {side(size.width()), side(size.height())};
}

QFont scaledFont(const QFont& base, double scale, const QWidget* widget) {
    QFont font = base;
    // Point sizes keep the fraction that pixel sizes would round away.
    const double points =
        base.pixelSize() > 0 ? base.pixelSize() * 72.0 / widget->logicalDpiY() : base.pointSizeF();
    if (points > 0) font.setPointSizeF(std::max(1.0, points * scale));
    return font;
}

bool sameFont(const QFont& a, const QFont& b) {
    return a.toString() == b.toString();
}

int layoutSpacing(const QLayout* layout) {
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
        return grid->horizontalSpacing();
    }
    return layout->spacing();
}

void setLayoutSpacing(QLayout* layout, int spacing) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->setHorizontalSpacing(spacing);
        grid->setVerticalSpacing(spacing);
    } else {
        layout->setSpacing(spacing);
    }
}

}  // namespace

FitBox::FitBox(QWidget* content, Fill fill, QWidget* parent)
    : QWidget(parent), content_(content), fill_(fill) {
    contentOwnFont_ = content_->testAttribute(Qt::WA_SetFont);
    content_->setParent(this);
    content_->installEventFilter(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

FitBox::~FitBox() = default;

QSize FitBox::contentHint() const {
    // As a layout would size the content: its wish within its own limits.
    return content_->sizeHint()
        .expandedTo(content_->minimumSize())
        .boundedTo(content_->maximumSize());
}

int FitBox::naturalWidth() const {
    return int(std::ceil(contentHint().width() / scale_));
}

QSize FitBox::sizeHint() const {
    return {naturalWidth(), heightForWidth(width() > 0 ? width() : naturalWidth())};
}

QSize FitBox::minimumSizeHint() const {
    // Any width will do: the content shrinks to it.
    return {0, heightForWidth(0)};
}

int FitBox::heightForWidth(int width) const {
    // The width the box has now gives the content's real height; other widths are foreseen
    // from the full-size height, which the box corrects once it has that width.
    if (width == this->width() && reportedHeight_ >= 0) return reportedHeight_;
    if (const auto known = fits_.find(width); known != fits_.end()) return known->second.height;
    const int natural = std::max(1, naturalWidth());
    const double scale = std::clamp(double(width) / natural, kSmallestScale, 1.0);
    return int(std::ceil(contentHint().height() / scale_ * scale));
}

bool FitBox::event(QEvent* event) {
    // A new font from outside (a language or theme switch) reaches the content as its new
    // full-size font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        scheduleRefit();
    }
    return QWidget::event(event);
}

bool FitBox::eventFilter(QObject* watched, QEvent* event) {
    // The content's layout asks for a new size whenever a text or a child changes, and also
    // after this box rescaled it; the refit tells the two apart.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) scheduleRefit();
    return QWidget::eventFilter(watched, event);
}

void FitBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scheduleRefit();
}

void FitBox::scheduleRefit() {
    // Fonts are changed outside the layout pass that resized the box: changing a selectable
    // label's font while its parent's layout is being worked out can corrupt the label's text.
    if (refitPending_) return;
    refitPending_ = true;
    deferWork(this, [this] {
        refitPending_ = false;
        refit();
    });
}

QSize FitBox::measure() {
    // A layout keeps its items' wishes until it is laid out again, so inner rows are laid out
    // before the rows around them: children come after their parent in the list.
    const QList<QWidget*> inner = content_->findChildren<QWidget*>();
    for (auto it = inner.crbegin(); it != inner.crend(); ++it) {
        if (QLayout* layout = (*it)->layout()) layout->activate();
    }
    if (QLayout* layout = content_->layout()) layout->activate();
    return contentHint();
}

void FitBox::refit() {
    if (fitting_ || width() <= 0) return;
    fitting_ = true;
    ++refits_;
    const int room = width();
    // Takes in widgets that arrived and values their owners set since the last fit.
    contentChanged_ = false;
    applyScale(scale_);
    if (contentChanged_ || measure() != fittedHint_) fits_.clear();
    const auto known = fits_.find(room);
    const double scale = known != fits_.end() ? known->second.scale : searchScale(room);
    applyScale(scale);
    scale_ = scale;
    fits_[room] = {scale, placeContent()};
    fittedHint_ = measure();
    fitting_ = false;
}

double FitBox::searchScale(int room) {
    // Text shrinks in steps, so the width does not follow the scale exactly: shrink while too
    // wide, grow only when clearly too narrow, and end on the largest scale seen that fits. A
    // scale tried before would only repeat steps already taken.
    double scale = scale_;
    double bestFit = 0.0;
    std::vector<double> tried{scale};
    for (int round = 0; round < kFitRounds; ++round) {
        const int hint = measure().width();
        double wanted = scale;
        if (hint > room) {
            wanted = scale * room / hint * 0.995;
        } else {
            bestFit = std::max(bestFit, scale);
            if (scale < 1.0 && hint < room * 0.97) wanted = std::min(1.0, scale * room / hint);
        }
        wanted = std::clamp(wanted, kSmallestScale, 1.0);
        const auto seen = [wanted](double t) { return std::abs(wanted - t) < 0.001; };
        if (std::any_of(tried.begin(), tried.end(), seen)) break;
        scale = wanted;
        tried.push_back(scale);
        applyScale(scale);
    }
    return measure().width() > room && bestFit > 0.0 ? bestFit : scale;
}

int FitBox::placeContent() {
    if (QLayout* layout = content_->layout()) layout->activate();
    // A rescale changes the limits of widgets deep inside the content without changing their
    // sizes, and a nested layout whose request was already spent while it was hidden would keep
    // its old arrangement; each is laid out again now, outside in, before the content's height
    // is taken (a new size afterwards lays them out once more as it always does).
    for (QWidget* widget : content_->findChildren<QWidget*>()) {
        if (QLayout* inner = widget->layout()) inner->activate();
    }
    const QSize hint = contentHint();
    const int room = width();
    const int contentWidth = fill_ == Fill::stretch ? room : std::min(room, hint.width());
    const int height =
        content_->hasHeightForWidth() ? content_->heightForWidth(contentWidth) : hint.height();
    content_->setGeometry((room - contentWidth) / 2, 0, contentWidth, height);
    // A layout that sized the box from a foreseen height learns the real one.
    if (height != reportedHeight_ || height != this->height()) {
        reportedHeight_ = height;
        updateGeometry();
    }
    return height;
}

void FitBox::applyScale(double scale) {
    QList<QWidget*> all = content_->findChildren<QWidget*>();
    all.prepend(content_);
    QSet<QWidget*> present;
    QSet<QLayout*> presentLayouts;
    for (QWidget* widget : all) {
        // Windows of their own (drop-down lists, tool tips) keep their size.
        if (widget->isWindow()) continue;
        present.insert(widget);
        rememberWidget(widget);
        WidgetBase& base = widgets_[widget];
        base.appliedFont = scaledFont(base.font, scale, widget);
        if (!sameFont(widget->font(), base.appliedFont)) widget->setFont(base.appliedFont);
        base.appliedMinimum = scaled(base.minimum, scale);
        base.appliedMaximum = scaled(base.maximum, scale);
        if (widget->minimumSize() != base.appliedMinimum) {
            widget->setMinimumSize(base.appliedMinimum);
        }
        if (widget->maximumSize() != base.appliedMaximum) {
            widget->setMaximumSize(base.appliedMaximum);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            base.appliedIcon = scaled(base.icon, scale);
            if (button->iconSize() != base.appliedIcon) button->setIconSize(base.appliedIcon);
        }
        if (QLayout* layout = widget->layout()) {
            QList<QLayout*> layouts = layout->findChildren<QLayout*>();
            layouts.prepend(layout);
            for (QLayout* each : layouts) {
                presentLayouts.insert(each);
                rememberLayout(each);
                LayoutBase& lb = layouts_[each];
                const QMargins& m = lb.margins;
                lb.appliedMargins = QMargins(scaled(m.left(), scale), scaled(m.top(), scale),
                                             scaled(m.right(), scale), scaled(m.bottom(), scale));
                if (each->contentsMargins() != lb.appliedMargins) {
                    each->setContentsMargins(lb.appliedMargins);
                }
                if (lb.spacing >= 0) {
                    lb.appliedSpacing = scaled(lb.spacing, scale);
                    if (layoutSpacing(each) != lb.appliedSpacing) {
                        setLayoutSpacing(each, lb.appliedSpacing);
                    }
                }
            }
        }
    }
    // Forget what has gone, so a new object at a reused address starts afresh.
    if (present.size() != qsizetype(widgets_.size()) ||
        presentLayouts.size() != qsizetype(layouts_.size())) {
        contentChanged_ = true;  // something has gone
    }
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        it = present.contains(it->first) ? std::next(it) : widgets_.erase(it);
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        it = presentLayouts.contains(it->first) ? std::next(it) : layouts_.erase(it);
    }
}

void FitBox::rememberWidget(QWidget* widget) {
    auto [it, isNew] = widgets_.try_emplace(widget);
    WidgetBase& base = it->second;
    const WidgetBase before = base;
    if (isNew) {
        base.inherits =
            widget == content_ ? !contentOwnFont_ : !widget->testAttribute(Qt::WA_SetFont);
    }
    if (base.inherits) {
        // Every widget gets its scaled font set on it (style sheets can keep a parent's font
        // from reaching its children), so an inherited full-size font is taken from the parent.
        const auto parent = widgets_.find(widget->parentWidget());
        base.font = widget == content_ || parent == widgets_.end() ? widget->parentWidget()->font()
                                                                   : parent->second.font;
    } else if (isNew || !sameFont(widget->font(), base.appliedFont)) {
        base.font = base.appliedFont = widget->font();
    }
    if (isNew || widget->minimumSize() != base.appliedMinimum) {
        base.minimum = base.appliedMinimum = widget->minimumSize();
    }
    if (isNew || widget->maximumSize() != base.appliedMaximum) {
        base.maximum = base.appliedMaximum = widget->maximumSize();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (isNew || button->iconSize() != base.appliedIcon) {
            base.icon = base.appliedIcon = button->iconSize();
        }
    }
    if (isNew || !sameFont(base.font, before.font) || base.minimum != before.minimum ||
        base.maximum != before.maximum || base.icon != before.icon) {
        contentChanged_ = true;
    }
}

void FitBox::rememberLayout(QLayout* layout) {
    auto [it, isNew] = layouts_.try_emplace(layout);
    LayoutBase& base = it->second;
    const LayoutBase before = base;
    if (isNew || layout->contentsMargins() != base.appliedMargins) {
        base.margins = base.appliedMargins = layout->contentsMargins();
    }
    const int spacing = layoutSpacing(layout);
    if (isNew || spacing != base.appliedSpacing) base.spacing = base.appliedSpacing = spacing;
    if (isNew || base.margins != before.margins || base.spacing != before.spacing) {
        contentChanged_ = true;
    }
}
