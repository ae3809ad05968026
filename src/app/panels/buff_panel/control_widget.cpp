#include "app/panels/buff_panel/control_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/caption_and_slider.h"
#include "app/widgets/chip.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/selectable_label.h"
#include "core/state/text_controller.h"

using buff_panel::Control;
using buff_panel::ControlKind;
using buff_panel::ControlView;

namespace buff_panel_widgets {

namespace {

constexpr int kFieldHeight = 50;
constexpr int kCaptionPixels = 11;
// A caption never shrinks below the least readable size; a longer one widens the field's box.
constexpr int kSmallestCaptionPixels = kCaptionPixels;
constexpr int kWrappedSliderWidth = 150;
constexpr int kSliderWidth = 200;
constexpr int kDropdownWidth = 50;
constexpr int kArrowSize = 20;

QString shownText(const buff_panel::LabelText& label) {
    return QString::fromStdString(buff_panel::joinLabel(
        label, [](const std::string& key) { return l10n::t(key).toStdString(); }));
}

QColor fill(const std::optional<std::uint32_t>& argb) {
    return argb ? theme::toColor(*argb) : QColor();
}

// A caption that asks for one line where the row has room and wraps onto further lines where it
// has not (a long Chinese or Japanese caption beside a drop-down in its 210-wide box).
class CaptionLabel : public SelectableLabel {
  public:
    explicit CaptionLabel(QWidget* parent) : SelectableLabel(parent) { setWordWrap(true); }
    QSize sizeHint() const override {
        const int width = fontMetrics().horizontalAdvance(text()) + 2 * margin() + 2;
        return {width, heightForWidth(width)};
    }
    // Layouts widen a wish to the minimum, so the minimum keeps the one-line height: the height
    // at the narrowest width would make every caption that tall. The lines a narrow caption
    // needs come from its height for the width it gets.
    QSize minimumSizeHint() const override {
        return {std::min(sizeHint().width(), kNarrowestCaption), sizeHint().height()};
    }

  private:
    static constexpr int kNarrowestCaption = 40;
};

// The caption of a slider, drop-down or check box, or a heading: selectable text of 15 pixels.
QLabel* captionLabel(QWidget* parent) {
    auto* label = new CaptionLabel(parent);
    label->setObjectName(QStringLiteral("controlCaption"));
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

ControlWidget::ControlWidget(const Control& control, ActionSink sink, QWidget* parent)
    : QWidget(parent), control_(control), sink_(std::move(sink)) {
    switch (control.kind) {
        case ControlKind::gap:
            setFixedSize(control.width, control.height < 0 ? control.width : control.height);
            return;
        case ControlKind::wholeNumberField:
        case ControlKind::decimalField:
            buildField();
            // A field keeps its 50-high box.
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            return;
        case ControlKind::stackSlider:
            buildSlider();
            return;
        case ControlKind::levelDropdown:
            buildDropdown();
            return;
        case ControlKind::checkBox:
            buildCheckBox();
            return;
        case ControlKind::selectableText:
            buildText();
            return;
        default:
            break;
    }
    auto* row = new FlowLayout(this, kGap, Qt::AlignLeft);
    static_cast<void>(row);
    // A row of chips grows in height when its chips wrap onto further lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ControlWidget::buildField() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("fieldCaption"));
    QFont small = caption_->font();
    small.setPixelSize(kCaptionPixels);
    caption_->setFont(small);
    // The field keeps its 50-high box whether the label floats above the text or not.
    QSizePolicy keepSpace = caption_->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    caption_->setSizePolicy(keepSpace);
    edit_ = new QLineEdit(this);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setTextMargins(5, 5, 5, 5);
    QFont text = edit_->font();
    text.setPixelSize(15);
    edit_->setFont(text);
    edit_->setInputMethodHints(control_.kind == ControlKind::decimalField
                                   ? Qt::ImhFormattedNumbersOnly
                                   : Qt::ImhDigitsOnly);
    // In a wider slot the field's box keeps its width at the slot's left edge.
    column->addWidget(caption_, 0, Qt::AlignLeft);
    column->addWidget(edit_, 0, Qt::AlignLeft);
    edit_->setText(QString::fromStdString(control_.text->text()));
    // The user's keystrokes go to the handler; the controller's own changes (the handler's
    // filtered text, a build record) only reach the editor's text through this listener.
    connect(edit_, &QLineEdit::textEdited, this, &ControlWidget::onEdited);
    edit_->installEventFilter(this);
    control_.text->addListener([guard = QPointer<ControlWidget>(this)](const std::string& t) {
        if (guard) guard->showText(t);
    });
}

void ControlWidget::buildSlider() {
    const editor::SliderRange initial{0, 1, 1};
    slider_ = new EditorSlider(initial, this);
    caption_ = captionLabel(this);
    if (control_.sliderInWrap) {
        // The slider keeps its 150 beside the caption, or goes under it where the line is short.
        new FlowLayout(this, 0, Qt::AlignLeft);
        slider_->setFixedWidth(kWrappedSliderWidth);
        layout()->addWidget(caption_);
        layout()->addWidget(slider_);
    } else {
        slider_->setMinimumWidth(kSliderWidth);
        new CaptionAndSlider(this, caption_, slider_);
    }
    connect(slider_, &EditorSlider::stopChosen, this,
            [this](int stop) { sink_(control_, buff_panel::Slide{stop}); });
    // A slider under its caption makes the control taller than its one-line wish, and a fixed
    // height would hold it to that wish.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ControlWidget::buildDropdown() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    caption_ = captionLabel(this);
    dropdown_ = new QComboBox(this);
    dropdown_->setObjectName(QStringLiteral("levelDropdown"));
    dropdown_->setFixedWidth(kDropdownWidth);
    dropdown_->setIconSize(QSize(kArrowSize, kArrowSize));
    QFont itemFont = dropdown_->font();
    itemFont.setPixelSize(15);
    dropdown_->setFont(itemFont);
    row->addWidget(caption_);
    row->addWidget(dropdown_);
    // A caption too wide for the row wraps; the drop-down keeps its 50.
    row->setStretch(0, 1);
    connect(dropdown_, &QComboBox::activated, this, [this](int index) {
        if (!view_ || !view_->dropdown) return;
        const auto& items = view_->dropdown->items;
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
        const std::int64_t chosen = items[static_cast<std::size_t>(index)];
        // The drop-down shows what the build holds; the handler decides.
        showDropdown(*view_->dropdown);
        sink_(control_, buff_panel::Choose{chosen});
    });
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void ControlWidget::buildCheckBox() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    checkBox_ = new QCheckBox(this);
    caption_ = captionLabel(this);
    row->addWidget(checkBox_);
    row->addWidget(caption_);
    connect(checkBox_, &QCheckBox::clicked, this, [this](bool checked) {
        if (view_ && view_->check) showCheck(*view_->check);
        sink_(control_, buff_panel::Check{checked});
    });
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void ControlWidget::buildText() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    caption_ = captionLabel(this);
    caption_->setObjectName(QStringLiteral("sectionText"));
    QFont font = caption_->font();
    font.setPixelSize(control_.fontSize);
    caption_->setFont(font);
    column->addWidget(caption_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ControlWidget::refresh(const GlobalState& state, bool retranslate) {
    if (control_.kind == ControlKind::gap) return;
    ControlView view = buff_panel::evaluate(control_, state);
    // A control hidden while the language changed missed that redraw; it catches up when next
    // refreshed, whichever refresh that is.
    const l10n::Locale& language = l10n::Localization::instance().locale();
    if (view_ && *view_ == view && !retranslate && drawnIn_ == language) return;
    drawnIn_ = language;
    if (view.field) {
        showField(*view.field);
    } else if (view.slider) {
        showSlider(*view.slider);
    } else if (view.dropdown) {
        showDropdown(*view.dropdown);
    } else if (view.check) {
        showCheck(*view.check);
    } else if (view.text) {
        caption_->setText(shownText(view.text->text));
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
        // A label longer than the panel is wide wraps rather than being cut off.
        QSizePolicy wraps(QSizePolicy::Maximum, QSizePolicy::Preferred);
        wraps.setHeightForWidth(true);
        chip->setSizePolicy(wraps);
        layout()->addWidget(chip);
        chips_.push_back(chip);
        const bool stackRow = control_.kind == ControlKind::stackChips ||
                              control_.kind == ControlKind::toggleOffStackChips;
        // A chip whose tap changes nothing shows a fact: the keyboard has nothing to do there,
        // so it is no Tab stop.
        if (!buff_panel::tapChangesBuild(control_)) chip->setFocusPolicy(Qt::NoFocus);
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

void ControlWidget::showSlider(const buff_panel::SliderView& view) {
    caption_->setText(shownText(view.caption));
    slider_->setStops(view.range);
    slider_->setBubbleText(control_.valueLabel ? shownText(view.valueLabel) : QString());
    slider_->showValue(view.value);
}

void ControlWidget::showDropdown(const buff_panel::DropdownView& view) {
    caption_->setText(shownText(view.caption));
    const QSignalBlocker block(dropdown_);
    if (dropdown_->count() != static_cast<int>(view.items.size())) {
        dropdown_->clear();
        for (std::int64_t item : view.items) dropdown_->addItem(QString::number(item));
    }
    const auto found = std::find(view.items.begin(), view.items.end(), view.value);
    if (found == view.items.end()) {
        // A number from a build record that the list does not offer still shows.
        dropdown_->setCurrentIndex(-1);
        dropdown_->setPlaceholderText(QString::number(view.value));
    } else {
        dropdown_->setCurrentIndex(static_cast<int>(found - view.items.begin()));
    }
}

void ControlWidget::showCheck(const buff_panel::CheckView& view) {
    caption_->setText(shownText(view.caption));
    const QSignalBlocker block(checkBox_);
    checkBox_->setChecked(view.checked);
}

void ControlWidget::showField(const buff_panel::FieldView& view) {
    label_ = shownText(view.label);
    caption_->setText(label_);
    fieldWidth_ = view.width;
    edit_->setFixedWidth(view.width);
    sizeCaption();
    showText(view.text);
}

int ControlWidget::captionFitPixels() const {
    if (edit_ == nullptr || fieldWidth_ <= 0) return 0;
    // A label longer than the field is set smaller, down to the least readable size, past which
    // the field's box widens to it.
    QFont small = caption_->font();
    small.setPixelSize(kCaptionPixels);
    const int textWidth = QFontMetrics(small).horizontalAdvance(label_);
    if (textWidth <= fieldWidth_) return kCaptionPixels;
    return std::max(kSmallestCaptionPixels, kCaptionPixels * fieldWidth_ / textWidth);
}

void ControlWidget::limitCaptionPixels(int pixels) {
    if (pixels == captionLimit_) return;
    captionLimit_ = pixels;
    if (edit_ != nullptr && fieldWidth_ > 0) sizeCaption();
}

int ControlWidget::naturalWidth() const {
    if (edit_ != nullptr) return std::max(fieldWidth_, caption_->sizeHint().width());
    int width = 0;
    for (const Chip* chip : chips_) {
        if (chip->isVisibleTo(this)) width += (width > 0 ? kGap : 0) + chip->sizeHint().width();
    }
    return width;
}

void ControlWidget::setSlotWidth(int width) {
    if (width == slotWidth_) return;
    slotWidth_ = width;
    if (edit_ != nullptr) {
        if (fieldWidth_ > 0) setFixedWidth(std::max(naturalWidth(), width));
        return;
    }
    if (auto* flow = dynamic_cast<FlowLayout*>(layout())) {
        flow->setLineAlignment(width > 0 ? Qt::AlignRight : Qt::AlignLeft);
    }
    if (width > 0) {
        setFixedWidth(std::max(width, naturalWidth()));
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void ControlWidget::sizeCaption() {
    QFont small = caption_->font();
    int pixels = captionFitPixels();
    if (captionLimit_ > 0) pixels = std::min(pixels, captionLimit_);
    small.setPixelSize(pixels);
    if (caption_->font() != small) caption_->setFont(small);
    edit_->setFixedHeight(kFieldHeight - caption_->sizeHint().height());
    setFixedWidth(std::max(naturalWidth(), slotWidth_));
}

void ControlWidget::showText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit_->text() != shown) {
        const int cursor = edit_->cursorPosition();
        edit_->setText(shown);
        edit_->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    placeCaption();
}

void ControlWidget::placeCaption() {
    const bool focused = edit_->hasFocus();
    // The label floats above the text while there is text or the user is about to type; an
    // empty field at rest shows the label inside instead.
    const bool floating = focused || !edit_->text().isEmpty();
    caption_->setVisible(floating);
    const QString placeholder = floating ? QString() : label_;
    if (edit_->placeholderText() != placeholder) edit_->setPlaceholderText(placeholder);
    // The focused field's label takes the theme's primary colour; a style sheet, as the
    // program's style sheet re-polishes widgets and drops palettes set on them.
    const QColor color = focused ? theme::primary(palette()) : theme::onSurface(palette());
    const QString sheet = QStringLiteral("color: rgba(%1, %2, %3, %4);")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(color.alpha());
    if (caption_->styleSheet() != sheet) caption_->setStyleSheet(sheet);
}

bool ControlWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        placeCaption();
    }
    return QWidget::eventFilter(watched, event);
}

void ControlWidget::changeEvent(QEvent* event) {
    // A change of theme recolours the caption.
    if (edit_ && event->type() == QEvent::PaletteChange) placeCaption();
    QWidget::changeEvent(event);
}

void ControlWidget::onEdited(const QString& text) {
    sink_(control_, buff_panel::Edit{text.toStdString()});
    // An edit the filter refuses changes no controller text, so nothing else puts the kept text
    // back into the editor.
    showText(control_.text->text());
}

}  // namespace buff_panel_widgets
