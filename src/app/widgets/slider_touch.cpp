#include "app/widgets/slider_touch.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "app/theme/theme_switcher.h"

namespace {

constexpr char kBubbleProperty[] = "_sliderValueBubble";
// The gap between the bubble and the handle.
constexpr int kBubbleGap = 4;

// What QSlider hands its style, rebuilt from outside: QSlider keeps its own version protected.
QStyleOptionSlider sliderOption(const QSlider* slider, int position) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->orientation() == Qt::Horizontal
                            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    option.sliderPosition = position;
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    if (slider->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return option;
}

// The slider position whose handle is centred on `point`.
int positionAt(const QSlider* slider, const QPoint& point) {
    const QStyleOptionSlider option = sliderOption(slider, slider->sliderPosition());
    QStyle* style = slider->style();
    const QRect handle =
        style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QRect groove =
        style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    const int length = horizontal ? handle.width() : handle.height();
    const int start = horizontal ? groove.x() : groove.y();
    const int end = (horizontal ? groove.right() : groove.bottom()) - length + 1;
    const int at = (horizontal ? point.x() : point.y()) - length / 2;
    return QStyle::sliderValueFromPosition(slider->minimum(), slider->maximum(), at - start,
                                           end - start, option.upsideDown);
}

// The rounded tag over the held handle, in the theme's primary colour.
class ValueBubble : public QLabel {
  public:
    explicit ValueBubble(QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("sliderValueBubble"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAlignment(Qt::AlignCenter);
        QFont small = font();
        small.setPixelSize(13);
        setFont(small);
        hide();
    }

    // Takes the theme's colours of the moment: the theme follows the character.
    void recolor() {
        setStyleSheet(
            QStringLiteral("QLabel#sliderValueBubble { color: %1; background: %2;"
                           " border-radius: 6px; padding: 3px 8px; }")
                .arg(theme::onPrimary(palette()).name(), theme::primary(palette()).name()));
    }
};

class SliderTouch : public QObject {
  public:
    SliderTouch(QSlider* slider, SliderValueText valueText)
        : QObject(slider), slider_(slider), valueText_(std::move(valueText)) {
        slider->installEventFilter(this);
        connect(slider, &QSlider::sliderPressed, this, [this] { showBubble(); });
        connect(slider, &QSlider::valueChanged, this, [this] { followHandle(); });
        connect(slider, &QSlider::sliderMoved, this, [this] { followHandle(); });
        connect(slider, &QSlider::sliderReleased, this, [this] { hideBubble(); });
    }
    ~SliderTouch() override { delete bubble_; }

    ValueBubble* bubble() const { return bubble_; }
    QString valueText() const { return valueText_(slider_->value()); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                return pressOnTrack(static_cast<QMouseEvent*>(event));
            case QEvent::Hide:
                hideBubble();
                return false;
            default:
                return false;
        }
    }

  private:
    // A press beside the handle moves the handle under the pointer and becomes a press on the
    // handle, so that the slider takes the drag that follows as it takes any handle drag. Left
    // to itself the slider would move one page towards the pointer.
    bool pressOnTrack(QMouseEvent* press) {
        if (redirecting_ || press->button() != Qt::LeftButton) return false;
        const QPoint point = press->position().toPoint();
        if (sliderHandleRect(slider_, slider_->sliderPosition()).contains(point)) return false;
        slider_->setSliderPosition(positionAt(slider_, point));
        // A stepped slider may have snapped to a stop beside the pointer: the press lands on
        // the handle wherever it now rests.
        const QPoint handle = sliderHandleRect(slider_, slider_->sliderPosition()).center();
        QMouseEvent onHandle(QEvent::MouseButtonPress, QPointF(handle),
                             slider_->mapToGlobal(QPointF(handle)), press->button(),
                             press->buttons(), press->modifiers(), press->pointingDevice());
        redirecting_ = true;
        QApplication::sendEvent(slider_, &onHandle);
        redirecting_ = false;
        return true;
    }

    void showBubble() {
        QWidget* window = slider_->window();
        if (!bubble_ || bubble_->parentWidget() != window) {
            delete bubble_;
            bubble_ = new ValueBubble(window);
        }
        bubble_->recolor();
        bubble_->show();
        bubble_->raise();
        followHandle();
    }

    void hideBubble() {
        if (bubble_) bubble_->hide();
    }

    // Puts the bubble over the handle, or under it when the window has no room above.
    void followHandle() {
        if (!bubble_ || bubble_->isHidden()) return;
        bubble_->setText(valueText_(slider_->value()));
        bubble_->adjustSize();
        QWidget* window = bubble_->parentWidget();
        const QRect handle = sliderHandleRect(slider_, slider_->sliderPosition());
        const QPoint top = slider_->mapTo(window, handle.topLeft());
        const QPoint bottom = slider_->mapTo(window, handle.bottomLeft());
        int x = top.x() + handle.width() / 2 - bubble_->width() / 2;
        x = std::clamp(x, 0, std::max(0, window->width() - bubble_->width()));
        int y = top.y() - kBubbleGap - bubble_->height();
        if (y < 0) y = bottom.y() + 1 + kBubbleGap;
        bubble_->move(x, y);
    }

    QSlider* slider_;
    SliderValueText valueText_;
    QPointer<ValueBubble> bubble_;
    bool redirecting_ = false;
};

// The touch that enableSliderTouch gave `slider`, or null.
SliderTouch* touchOf(const QSlider* slider) {
    if (!slider) return nullptr;
    return static_cast<SliderTouch*>(slider->property(kBubbleProperty).value<QObject*>());
}

}  // namespace

void enableSliderTouch(QSlider* slider, SliderValueText valueText) {
    if (!slider || slider->property(kBubbleProperty).isValid()) return;
    auto* touch = new SliderTouch(slider, std::move(valueText));
    slider->setProperty(kBubbleProperty, QVariant::fromValue(static_cast<QObject*>(touch)));
}

QRect sliderHandleRect(const QSlider* slider, int position) {
    const QStyleOptionSlider option = sliderOption(slider, position);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                           slider);
}

QLabel* sliderValueBubble(const QSlider* slider) {
    const SliderTouch* touch = touchOf(slider);
    return touch ? touch->bubble() : nullptr;
}

QString sliderValueText(const QSlider* slider) {
    const SliderTouch* touch = touchOf(slider);
    return touch ? touch->valueText() : QString();
}
