#include "app/panels/buff_panel/control_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/chip.h"
#include "app/widgets/flow_layout.h"
#include "core/state/text_controller.h"

using buff_panel::Control;
using buff_panel::ControlKind;
using buff_panel::ControlView;

namespace buff_panel_widgets {

namespace {

constexpr int kFieldHeight = 50;
constexpr int kCaptionPixels = 11;
constexpr int kSmallestCaptionPixels = 7;

QString shownText(const buff_panel::LabelText& label) {
    return QString::fromStdString(buff_panel::joinLabel(
        label, [](const std::string& key) { return l10n::t(key).toStdString(); }));
}

QColor fill(const std::optional<std::uint32_t>& argb) {
    return argb ? theme::toColor(*argb) : QColor();
}

}  // namespace

ControlWidget::ControlWidget(const Control& control, ActionSink sink, QWidget* parent)
    : QWidget(parent), control_(control), sink_(std::move(sink)) {
    if (control.kind == ControlKind::gap) {
        setFixedSize(control.width, control.width);
        return;
    }
    if (control.kind == ControlKind::wholeNumberField ||
        control.kind == ControlKind::decimalField) {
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
        edit_->setInputMethodHints(control.kind == ControlKind::decimalField
                                       ? Qt::ImhFormattedNumbersOnly
                                       : Qt::ImhDigitsOnly);
        column->addWidget(caption_);
        column->addWidget(edit_);
        edit_->setText(QString::fromStdString(control.text->text()));
        // The user's keystrokes go to the handler; the controller's own changes (the handler's
        // filtered text, a build record) only reach the editor's text through this listener.
        connect(edit_, &QLineEdit::textEdited, this, &ControlWidget::onEdited);
        edit_->installEventFilter(this);
        control.text->addListener([guard = QPointer<ControlWidget>(this)](const std::string& t) {
            if (guard) guard->showText(t);
        });
    } else {
        auto* row = new FlowLayout(this, kGap, Qt::AlignLeft);
        static_cast<void>(row);
    }
    // A row of chips grows in height when its chips wrap onto further lines.
    const bool field =
        control.kind == ControlKind::wholeNumberField || control.kind == ControlKind::decimalField;
    setSizePolicy(QSizePolicy::Preferred, field ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}

void ControlWidget::refresh(const GlobalState& state, bool retranslate) {
    if (control_.kind == ControlKind::gap) return;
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
        // A label longer than the panel is wide wraps rather than being cut off.
        QSizePolicy wraps(QSizePolicy::Maximum, QSizePolicy::Preferred);
        wraps.setHeightForWidth(true);
        chip->setSizePolicy(wraps);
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
    label_ = shownText(view.label);
    caption_->setText(label_);
    setFixedWidth(view.width);
    // A label longer than the field is set smaller rather than cut.
    QFont small = caption_->font();
    small.setPixelSize(kCaptionPixels);
    const int textWidth = QFontMetrics(small).horizontalAdvance(label_);
    if (textWidth > view.width) {
        small.setPixelSize(
            std::max(kSmallestCaptionPixels, kCaptionPixels * view.width / textWidth));
    }
    if (caption_->font() != small) caption_->setFont(small);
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
    if (caption_ && event->type() == QEvent::PaletteChange) placeCaption();
    QWidget::changeEvent(event);
}

void ControlWidget::onEdited(const QString& text) {
    sink_(control_, buff_panel::Edit{text.toStdString()});
    // An edit the filter refuses changes no controller text, so nothing else puts the kept text
    // back into the editor.
    showText(control_.text->text());
}

}  // namespace buff_panel_widgets
