// The controls of the option and buff panels as data, and the one interpreter that shows and
// operates them. A section of a panel is a table of controls: each names its kind, its label
// pieces, the variable it reads and writes, the further variables a handler sets with it and when
// it is shown. `evaluate` gives what a widget draws for the current build; `apply` runs the
// handler of a user action and ends it with the buff update of the panel's state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/state/variables.h"

class BuffPanelState;
class GlobalState;
class TextController;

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
    };
    VariableField::Member target{};
    Value value = Value::constant;
    std::int64_t operand = 0;
    When when = When::always;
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
    gap,                  // an empty square between the controls of a row; takes no action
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
    // A field's width, or a gap's size.
    int width = 100;
    Condition shownWhen;

    // The same control with further stores after its own.
    Control&& also(std::vector<Coupling> more) &&;
    Control&& withColors(std::uint32_t selectedFill, std::uint32_t backgroundFill) &&;
    Control&& withTooltip(Label tooltipLabel) &&;
    Control&& shownOnlyWhen(Condition condition) &&;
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

// One control as shown now: its chips (one for the chip kinds, one per option for stack rows) or
// its field; a gap shows neither. Equal views need no repaint.
struct ControlView {
    ControlKind kind = ControlKind::infoChip;
    std::vector<ChipView> chips;
    std::optional<FieldView> field;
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
using UserAction = std::variant<Tap, Pick, Edit>;

// Runs a store under the panel state's buff update: the store, then one GlobalState::updateBuff.
using ChangeBuff = std::function<void(const std::function<void()>& change)>;

// Runs the control's handler for `action`: its stores, then the buff update through
// `changeBuff`, once. A field edit first keeps what the field's filter allows and writes that
// into the field's text; an edit the filter reduces to the text the field already holds is no
// change, and nothing runs (false). Returns whether the handler ran. Throws
// std::invalid_argument for an action the kind does not take and std::out_of_range for a pick
// beyond the row.
bool apply(const Control& control, const UserAction& action, const GlobalState& state,
           const ChangeBuff& changeBuff);

// As above, with the options panel's buff update (BuffPanelState::changeBuff).
bool apply(const Control& control, const UserAction& action, BuffPanelState& panel);

// ---------------------------------------------------------------------------------------------
// Sections

enum class RowAlign { start, center };

// One line of controls (wrapping when too narrow), and the gap that follows it.
struct Row {
    std::vector<Control> controls;
    RowAlign align = RowAlign::start;
    int gapAfter = 0;
    // With a width above 0, the controls from `boxFrom` on stand centred in a box that wide,
    // which moves to the next line as a whole; otherwise every control stands on the line.
    std::size_t boxFrom = 0;
    int boxWidth = 0;
};

// A group of rows shown together while its condition holds: a weapon's passive, a set part, a
// character's talents, one supporting character, one tile's body.
struct Block {
    std::string name;
    Condition shownWhen;
    std::vector<Row> rows;
};

// The blocks shown for the current build, in table order.
std::vector<const Block*> shownBlocks(std::span<const Block> blocks, const GlobalState& state);

}  // namespace buff_panel
