// The controls of the option and buff panels as data, and the one interpreter that shows and
// operates them. A section of a panel is a table of controls: each names its kind, its label
// pieces, the variable it reads and writes, the further variables a handler sets with it and when
// it is shown. `evaluate` gives what a widget draws for the current build; `apply` runs the
// handler of a user action and ends it with the buff update of the panel's state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/components/editor/slider_stops.h"
#include "core/state/variables.h"

class Buff;
class BuffPanelState;
class CharacterBuffState;
class GlobalState;
class TextController;
class UsualBuffState;

namespace buff_panel {

// ---------------------------------------------------------------------------------------------
// Labels

// One piece of a label: a text shown through the translation lookup, a joiner shown as written
// (": ", "%", a count), or a text worked out from the build each time the label is shown.
struct LabelPiece {
    enum class Kind { key, joiner, computed };
    Kind kind = Kind::joiner;
    std::string text;
    std::function<std::string(const GlobalState&)> compute;
};
using Label = std::vector<LabelPiece>;

// A piece passed through the translation lookup, with its English wording as the key.
LabelPiece key(std::string text);
// A piece shown exactly as written.
LabelPiece joiner(std::string text);
// A piece computed from the build (and `variables`) at every evaluation; shown as it comes.
LabelPiece computed(std::function<std::string(const GlobalState&)> compute);

// A label as a widget shows it: each piece's text and whether it goes through translation.
struct TextPiece {
    std::string text;
    bool translate = false;
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};
using LabelText = std::vector<TextPiece>;

// The shown text: translated pieces through `translate`, the others as they are, joined with
// nothing between them.
std::string joinLabel(const LabelText& label,
                      const std::function<std::string(const std::string&)>& translate);

// ---------------------------------------------------------------------------------------------
// Conditions: when a control or block is shown, and when a chip is shown selected

// A test of the current build. Characters are compared with `variables.currentcharacter`, the
// weapon with GlobalState's selected weapon id and the sets with its two set slots, all as plain
// text.
struct Condition {
    enum class Kind {
        always,
        characterIs,   // the current character is one of `keys`
        elementIs,     // its element key ("electro", ..., "diy" for the custom one) is in `keys`
        weaponTypeIs,  // its weapon type ("bow", ..., "diy" for the custom one) is in `keys`
        weaponIs,      // the selected weapon id is one of `keys`
        setWorn,       // `keys[0]` is in either slot (pieces 2) or in both slots (pieces 4)
        flagOn,        // the bool `variable` is true
        countIs,       // the int `variable` equals `value`
        anyOf,         // one of `children` holds
        allOf,         // every one of `children` holds
        negation,      // `children[0]` does not hold
    };
    Kind kind = Kind::always;
    std::vector<std::string> keys;
    int pieces = 0;
    VariableField::Member variable{};
    std::int64_t value = 0;
    std::vector<Condition> children;
};

Condition always();
Condition never();
Condition characterIs(std::vector<std::string> ids);
Condition characterIsNot(std::vector<std::string> ids);
Condition elementIs(std::vector<std::string> elementKeys);
Condition weaponTypeIs(std::vector<std::string> weaponTypes);
Condition weaponIs(std::vector<std::string> weaponIds);
Condition setWorn(std::string setKey, int pieces);
Condition flagOn(bool Variables::*flag);
Condition countIs(std::int64_t Variables::*count, std::int64_t value);
Condition anyOf(std::vector<Condition> children);
Condition allOf(std::vector<Condition> children);
Condition negation(Condition condition);

// Whether the condition holds for `state` and `variables` now. The element and weapon-type tests
// look the current character up in the catalog and fail as that lookup fails.
bool holds(const Condition& condition, const GlobalState& state);

// ---------------------------------------------------------------------------------------------
// Couplings: further variables a handler sets after its own

// One further store of a handler, made after the control's own store. The handler's value is the
// chip's new selection (1 or 0) or the count a stack chip stores; "on" means that value is not 0.
struct Coupling {
    enum class When { always, switchedOn, switchedOff };
    enum class Value {
        constant,      // `operand`
        same,          // the handler's value
        opposite,      // the opposite of the handler's value (bool targets)
        storedEquals,  // whether the handler's value equals `operand` (bool targets)
        derived,       // `derive` of the handler's value (double targets)
    };
    VariableField::Member target{};
    Value value = Value::constant;
    std::int64_t operand = 0;
    When when = When::always;
    std::function<double(std::int64_t)> derive{};
};

// Stores `value` in `flag`, only at the moments `when` allows.
Coupling alsoSet(bool Variables::*flag, bool value, Coupling::When when = Coupling::When::always);
// Stores `value` in `count`, only at the moments `when` allows.
Coupling alsoSet(std::int64_t Variables::*count, std::int64_t value,
                 Coupling::When when = Coupling::When::always);
// Stores the handler's new selection in `flag` too.
Coupling alsoCopy(bool Variables::*flag);
// Stores the opposite of the handler's new selection in `flag`.
Coupling alsoOpposite(bool Variables::*flag);
// Stores in `flag` whether the stored count is `count`.
Coupling alsoWhetherStored(bool Variables::*flag, std::int64_t count);
// Stores in `amount` a number worked out from the handler's value (a slider's stored count).
Coupling alsoDerive(double Variables::*amount, std::function<double(std::int64_t)> derive);

// ---------------------------------------------------------------------------------------------
// Controls

enum class ControlKind {
    optionChip,           // a chip with its own selected rule whose tap makes only its couplings
    infoChip,             // shows a bonus; its tap only runs the buff update
    toggleChip,           // bound to a bool; a tap stores the new selection
    stackChips,           // one chip per value of an int; picking stores the chip's value
    toggleOffStackChips,  // as stackChips, but picking the selected chip stores 0
    wholeNumberField,     // digits only, at most a number of them; stores an int
    decimalField,         // digits, a point and two decimals; stores a double
    gap,                  // an empty box between the controls of a row; takes no action
    stackSlider,          // a caption and a slider whose stops store whole numbers in an int
    levelDropdown,        // a caption and a drop-down of a run of whole numbers stored in an int
    checkBox,             // a check box with its caption, bound to a bool
    poolBuffChip,         // a registered buff switched in and out of the build's active buffs
    selectableText,       // a line of text (a section heading); takes no action
};

// The colours of a chip as 32-bit ARGB: its fill while selected and while not; none means the
// default chip colour.
struct ChipColors {
    std::optional<std::uint32_t> selected;
    std::optional<std::uint32_t> background;
    friend bool operator==(const ChipColors&, const ChipColors&) = default;
};

// One chip of a stack row: its label (as a rule the count, shown as written), the value it stands
// for and whether it carries the label as a tooltip as option chips do.
struct StackOption {
    Label label;
    std::int64_t value = 0;
    bool tooltip = false;
};

// Stack options labelled with their own counts, in the order given.
std::vector<StackOption> counts(std::vector<std::int64_t> values);

// One control of a panel section. Build it with the factories below; the fields a kind does not
// use stay at their defaults.
struct Control {
    ControlKind kind = ControlKind::infoChip;
    Label label;
    // A chip's tooltip where it differs from the label; none repeats the label.
    std::optional<Label> tooltip;
    // When a chip of the chip kinds is shown selected (a toggle chip: while its flag is on).
    Condition selected;
    // The variable the handler stores to: bool (toggle), int (stacks, whole-number field) or
    // double (decimal field); unset for option and info chips.
    VariableField::Member target{};
    std::vector<StackOption> options;
    std::vector<Coupling> couplings;
    ChipColors colors;
    // The field's text; it belongs to the panel's state (or the widget) and outlives rebuilds.
    TextController* text = nullptr;
    int maxDigits = 0;
    // A field's width, or a gap's width.
    int width = 100;
    // A gap's height; below 0 it is as high as it is wide.
    int height = -1;
    Condition shownWhen;
    // A stack slider's ends and divisions, read at every evaluation (some follow a variable).
    std::function<editor::SliderRange(const GlobalState&)> sliderRange;
    // The text a slider shows over its thumb while dragged; none shows the variable's number.
    std::optional<Label> valueLabel;
    // A slider that stands 150 wide in a wrap beside its caption instead of filling a row that
    // scales down to fit.
    bool sliderInWrap = false;
    // The numbers a level drop-down offers, in order.
    std::vector<std::int64_t> items;
    // The registered buff of a pool-buff chip; the pool keeps it for the whole run.
    const Buff* buff = nullptr;
    // A text's size in pixels and its line height as a multiple of the size (0: the font's own).
    int fontSize = 15;
    double lineHeight = 0;

    // The same control with further stores after its own.
    Control&& also(std::vector<Coupling> more) &&;
    Control&& withColors(std::uint32_t selectedFill, std::uint32_t backgroundFill) &&;
    Control&& withTooltip(Label tooltipLabel) &&;
    Control&& shownOnlyWhen(Condition condition) &&;
    // A slider with its own text over the thumb.
    Control&& withValueLabel(Label label) &&;
    // A slider 150 wide in a wrap beside its caption.
    Control&& inWrap() &&;
};

// A chip selected while `selected` holds whose tap stores `writes` (given the new selection).
Control optionChip(Label label, Condition selected, std::vector<Coupling> writes);
// A chip that shows a bonus, selected while `selected` holds (always, unless it mirrors a flag).
Control infoChip(Label label, Condition selected = always());
// A chip that shows and flips `flag`.
Control toggleChip(Label label, bool Variables::*flag);
// A row of chips that store their values in `count`.
Control stackChips(std::int64_t Variables::*count, std::vector<StackOption> options);
// A row of chips that store their values in `count`, or 0 when it already holds the picked one.
Control toggleOffStackChips(std::int64_t Variables::*count, std::vector<StackOption> options);
// A field of at most `maxDigits` digits whose text is `text` and whose number goes to `amount`.
Control wholeNumberField(Label label, std::int64_t Variables::*amount, TextController& text,
                         int maxDigits, int width);
// A field of a decimal number whose text is `text` and whose number goes to `amount`.
Control decimalField(Label label, double Variables::*amount, TextController& text, int width);
// An empty square `size` wide and high standing among the controls of a row, which keeps the
// row's spacing on both of its sides.
Control gap(int size);
// An empty box `width` wide and of no height between the controls of a row.
Control spacer(int width);
// A caption and a slider over `range` whose stops store their whole numbers in `count`.
Control stackSlider(Label caption, std::int64_t Variables::*count, editor::SliderRange range);
// As above, with ends and divisions that depend on the build, read at every evaluation.
Control stackSlider(Label caption, std::int64_t Variables::*count,
                    std::function<editor::SliderRange(const GlobalState&)> range);
// A caption, a gap of 10 and a drop-down 50 wide offering `first` to `last`, stored in `level`.
Control levelDropdown(Label caption, std::int64_t Variables::*level, std::int64_t first,
                      std::int64_t last);
// A check box showing and setting `flag`, with its caption beside it.
Control checkBox(Label caption, bool Variables::*flag);
// A chip of the registered `buff` (which must outlive the control): labelled with the
// translation of its "message" parameter, selected while the build holds the buff.
Control poolBuffChip(const Buff& buff);
// A selectable line of text in `fontSize` pixels with lines `lineHeight` times as high (0: the
// font's own line height).
Control selectableText(Label text, int fontSize = 15, double lineHeight = 0);

// ---------------------------------------------------------------------------------------------
// What a widget shows

struct ChipView {
    LabelText label;
    // Empty when the chip has no tooltip.
    LabelText tooltip;
    bool selected = false;
    ChipColors colors;
    friend bool operator==(const ChipView&, const ChipView&) = default;
};

struct FieldView {
    // Shown in the empty unfocused field, above the text otherwise.
    LabelText label;
    std::string text;
    bool decimal = false;  // a numeric keyboard with a decimal point
    int width = 100;
    friend bool operator==(const FieldView&, const FieldView&) = default;
};

// A stack slider: its caption, the text over its thumb, its stops and where the thumb rests
// (between stops when the variable holds a number no stop stores).
struct SliderView {
    LabelText caption;
    LabelText valueLabel;
    editor::SliderRange range;
    double value = 0;
    bool inWrap = false;
    friend bool operator==(const SliderView&, const SliderView&) = default;
};

// A level drop-down: its caption, its items and the number it shows, which may be none of them
// (a build record takes any number).
struct DropdownView {
    LabelText caption;
    std::vector<std::int64_t> items;
    std::int64_t value = 0;
    friend bool operator==(const DropdownView&, const DropdownView&) = default;
};

// A check box and its caption.
struct CheckView {
    LabelText caption;
    bool checked = false;
    friend bool operator==(const CheckView&, const CheckView&) = default;
};

// A line of text.
struct TextView {
    LabelText text;
    int fontSize = 15;
    double lineHeight = 0;
    friend bool operator==(const TextView&, const TextView&) = default;
};

// One control as shown now: its chips (one for the chip kinds, one per option for stack rows),
// its field, slider, drop-down, check box or text; a gap shows none. Equal views need no repaint.
struct ControlView {
    ControlKind kind = ControlKind::infoChip;
    std::vector<ChipView> chips;
    std::optional<FieldView> field;
    std::optional<SliderView> slider;
    std::optional<DropdownView> dropdown;
    std::optional<CheckView> check;
    std::optional<TextView> text;
    friend bool operator==(const ControlView&, const ControlView&) = default;
};

// What the control shows for the current build and variables.
ControlView evaluate(const Control& control, const GlobalState& state);

// Whether the control is shown for the current build.
bool isShown(const Control& control, const GlobalState& state);

// ---------------------------------------------------------------------------------------------
// User actions

// A tap on a chip of a chip kind.
struct Tap {};
// A pick of the chip at `option` of a stack row.
struct Pick {
    std::size_t option = 0;
};
// The text of a field after the user's keystroke, paste or deletion, before any filtering.
struct Edit {
    std::string text;
};
// A slider's thumb arriving at stop `stop` (0 to its divisions) during a drag.
struct Slide {
    int stop = 0;
};
// The item of number `value` chosen in a drop-down.
struct Choose {
    std::int64_t value = 0;
};
// A check box set to `checked`.
struct Check {
    bool checked = false;
};
using UserAction = std::variant<Tap, Pick, Edit, Slide, Choose, Check>;

// Runs a store under the panel state's buff update: the store, then one GlobalState::updateBuff.
using ChangeBuff = std::function<void(const std::function<void()>& change)>;

// Runs the control's handler for `action`: its stores, then the buff update through
// `changeBuff`, once. A field edit first keeps what the field's filter allows and writes that
// into the field's text; an edit the filter reduces to the text the field already holds is no
// change, and nothing runs (false). A slide stores the stop's number truncated toward zero.
// Returns whether the handler ran. Throws std::invalid_argument for an action the kind does not
// take (a pool-buff chip takes none here: see tapPoolBuff) and std::out_of_range for a pick
// beyond the row or a number the drop-down does not offer.
bool apply(const Control& control, const UserAction& action, const GlobalState& state,
           const ChangeBuff& changeBuff);

// As above, with the buff update of the options panel's, the character tile's or the team
// tile's state.
bool apply(const Control& control, const UserAction& action, BuffPanelState& panel);
bool apply(const Control& control, const UserAction& action, CharacterBuffState& panel);
bool apply(const Control& control, const UserAction& action, UsualBuffState& panel);

// Whether a tap on a chip of `control` can change the build: a toggle's, a pool-buff chip's and a
// stack row's always; an info or option chip's only through its couplings, without which its tap
// runs a buff update that changes nothing. False for the kinds that are no chips.
bool tapChangesBuild(const Control& control);

// A tap on a pool-buff chip: removes its buff from the build's active buffs when there, else
// adds it; either notifies, so the calculation runs, but no buff update is counted. Throws
// std::invalid_argument for a control of another kind.
void tapPoolBuff(const Control& control, GlobalState& state);

// ---------------------------------------------------------------------------------------------
// Sections

enum class RowAlign { start, center };

// One line of controls (wrapping when too narrow), and the gap that follows it; a row without
// controls is a gap of its own, which stays when the rows around it hide.
struct Row {
    std::vector<Control> controls;
    RowAlign align = RowAlign::start;
    int gapAfter = 0;
    // With a width above 0, the controls from `boxFrom` on stand in a box that wide (centred or
    // at its start, as `boxAlign` says), which moves to the next line as a whole; otherwise
    // every control stands on the line.
    std::size_t boxFrom = 0;
    int boxWidth = 0;
    // How many controls the box holds; 0 for all from `boxFrom` on. The rest follow it.
    std::size_t boxCount = 0;
    RowAlign boxAlign = RowAlign::center;
    // Space between the controls of a line, and between the lines when the row wraps.
    int spacing = 10;
    int runSpacing = 10;
    // One line that is drawn smaller as a whole where the width is too narrow, instead of
    // wrapping.
    bool scaleToFit = false;
    // The row and its gap show only while this holds.
    Condition shownWhen{};
};

// A row of nothing but a gap `height` high.
Row gapRow(int height);

// Where a block stands in the wrap of a tile that places its blocks side by side: its chips join
// the tile's wrap one by one, or the block is one item of that wrap, its rows stacked.
enum class Placement { column, inline_ };

// A group of rows shown together while its condition holds: a weapon's passive, a set part, a
// character's talents, one supporting character, one tile's body.
struct Block {
    std::string name;
    Condition shownWhen;
    std::vector<Row> rows;
    Placement placement = Placement::column;
    // The texts of fields that belong to the block itself rather than to a panel's state.
    std::vector<std::shared_ptr<TextController>> ownTexts{};
    // The rows are pairs of a chip and its field, and the n-th fields of all rows start on one
    // line: the chips of one column take one width, as do the fields.
    bool fieldsInColumns = false;
};

// The blocks shown for the current build, in table order.
std::vector<const Block*> shownBlocks(std::span<const Block> blocks, const GlobalState& state);

}  // namespace buff_panel
