// One control of the options panel, drawn from the view its control table gives it: a row of
// chips or a number field.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/components/buff_panel/option_control.h"
#include "core/l10n/translations.h"

class Chip;
class EditorSlider;
class GlobalState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace buff_panel_widgets {

// The space between the controls of a row and between the chips of a control.
inline constexpr int kGap = 10;

// Where a control widget sends the user's action: the control's handler under the panel's buff
// update.
using ActionSink = std::function<void(const buff_panel::Control&, const buff_panel::UserAction&)>;

// One control drawn from its view (a gap is an empty square of its size). refresh() repaints only
// when the view changed or the language is not the one it last drew in (the views hold
// untranslated keys), so a control hidden during a language switch is right when shown again.
class ControlWidget : public QWidget {
    Q_OBJECT
  public:
    ControlWidget(const buff_panel::Control& control, ActionSink sink, QWidget* parent = nullptr);

    const buff_panel::Control& control() const { return control_; }
    // Shows the control's view for `state` in the current language; `retranslate` redraws the
    // texts even when neither the view nor the language changed.
    void refresh(const GlobalState& state, bool retranslate);
    // The chips of a chip control or stack row, in order; empty for a field.
    const std::vector<Chip*>& chips() const { return chips_; }
    // The field's editor; null for chip controls.
    QLineEdit* lineEdit() const { return edit_; }
    // The field's caption, shown over the text while the field holds text or has the focus;
    // the caption of a slider, drop-down or check box; the text of a text item; null for chips.
    QLabel* caption() const { return caption_; }
    // The slider, drop-down or check box of those kinds; null for the others.
    EditorSlider* slider() const { return slider_; }
    QComboBox* dropdown() const { return dropdown_; }
    QCheckBox* checkBox() const { return checkBox_; }

    // The largest pixel size at which a field's caption fits the field's width; 0 for the other
    // kinds and before the first refresh.
    int captionFitPixels() const;
    // Sets a field's caption no larger than `pixels`, so that fields side by side can share one
    // caption size; 0 lifts the limit.
    void limitCaptionPixels(int pixels);

    // The width the control's chips or field take on their own.
    int naturalWidth() const;
    // Makes the control `width` wide (at least its natural width) so that controls of one
    // column line up: chips end at its right edge, next to their field, and a field starts at
    // its left edge. 0 gives the control its natural width again.
    void setSlotWidth(int width);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildChips(const buff_panel::ControlView& view);
    void showChips(const buff_panel::ControlView& view);
    void showField(const buff_panel::FieldView& view);
    void buildField();
    void buildSlider();
    void buildDropdown();
    void buildCheckBox();
    void buildText();
    void showSlider(const buff_panel::SliderView& view);
    void showDropdown(const buff_panel::DropdownView& view);
    void showCheck(const buff_panel::CheckView& view);
    void onEdited(const QString& text);
    // The controller's text replaced (by an edit's filter or a build record): show it.
    void showText(const std::string& text);
    // Puts the label above the text or inside the empty field, coloured for the focus.
    void placeCaption();
    // Gives the field's caption its size (the fitting one, within the limit) and the editor the
    // rest of the field's height.
    void sizeCaption();

    const buff_panel::Control& control_;
    ActionSink sink_;
    std::optional<buff_panel::ControlView> view_;
    std::vector<Chip*> chips_;
    QLineEdit* edit_ = nullptr;
    QLabel* caption_ = nullptr;
    EditorSlider* slider_ = nullptr;
    QComboBox* dropdown_ = nullptr;
    QCheckBox* checkBox_ = nullptr;
    QString label_;
    // The locale the texts were last drawn in.
    l10n::Locale drawnIn_;
    int fieldWidth_ = 0;
    int captionLimit_ = 0;
    int slotWidth_ = 0;
};

}  // namespace buff_panel_widgets
