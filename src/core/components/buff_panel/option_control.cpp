/*
 * Describes the controls of the option panels as plain data and interprets that data. Builders
 * fill a Control with labels, conditions, the variable it writes and couplings to further
 * variables. evaluate reads the global variables and the build to make a view for drawing. apply
 * checks a user action against the control's kind, works out the value and writes it together with
 * any couplings inside one changeBuff call, so that the buff update follows the last write.
 * Pool-buff chips are switched separately, by tapPoolBuff.
 */
#include "core/components/buff_panel/option_control.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/characters/character_manager.h"
#include "core/components/buff_panel/input_filters.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/panel_states.h"
#include "core/state/text_controller.h"

namespace buff_panel {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the lambda whose parameter
// matches the pointer type held by the variant.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas, whose types cannot be written out.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// Compares whole strings exactly. An empty list matches nothing, so characterIs({}) never holds.
bool contains(const std::vector<std::string>& keys, std::string_view text) {
    return std::find(keys.begin(), keys.end(), text) != keys.end();
}

// Takes the pointer of the expected kind out of the variant. std::get throws
// std::bad_variant_access when the control was built with another kind, and a null pointer is
// refused because using it would be undefined behaviour.
template <typename T>
T Variables::*member(const VariableField::Member& variable) {
    T Variables::*field = std::get<T Variables::*>(variable);
    if (field == nullptr) throw std::invalid_argument("control without a variable");
    return field;
}

// Stores a handler's value in a variable of any of the three kinds.
void store(const VariableField::Member& target, std::int64_t value) {
    // A flag becomes true for any non-zero value, a count takes the value as it is and a double
    // takes it converted. The lambda parameters only select the kind; member fetches the pointer
    // again with its null check.
    std::visit(Overloaded{[&](bool Variables::*) { variables.*member<bool>(target) = value != 0; },
                          [&](std::int64_t Variables::*) {
                              variables.*member<std::int64_t>(target) = value;
                          },
                          [&](double Variables::*) {
                              variables.*member<double>(target) = static_cast<double>(value);
                          }},
               target);
}

// Chips and check boxes pass 1 or 0, while stack rows, sliders and drop-downs pass the stored
// count, so "on" there means a count other than 0. Couplings run in list order, and the later of
// two that write the same variable wins. With a stored count of 3, same writes 3 to a count,
// opposite writes 0, and storedEquals with operand 3 writes 1.
void runCouplings(const std::vector<Coupling>& couplings, std::int64_t handlerValue) {
    const bool on = handlerValue != 0;
    for (const Coupling& coupling : couplings) {
        // A skipped coupling leaves its target untouched: a flag set only on switchedOn keeps its
        // value when the control goes off.
        if (coupling.when == Coupling::When::switchedOn && !on) continue;
        if (coupling.when == Coupling::When::switchedOff && on) continue;
        switch (coupling.value) {
            case Coupling::Value::constant:
                store(coupling.target, coupling.operand);
                break;
            case Coupling::Value::same:
                store(coupling.target, handlerValue);
                break;
            case Coupling::Value::opposite:
                store(coupling.target, on ? 0 : 1);
                break;
            case Coupling::Value::storedEquals:
                store(coupling.target, handlerValue == coupling.operand ? 1 : 0);
                break;
            case Coupling::Value::derived:
                // Written directly because the derived amount is a double; store takes an integer
                // and would drop the fraction.
                variables.*member<double>(coupling.target) = coupling.derive(handlerValue);
                break;
        }
    }
}

// Keys are only marked for translation, which is left to whoever joins the text, while computed
// pieces are worked out at once from the state as it is now.
LabelText shown(const Label& label, const GlobalState& state) {
    LabelText text;
    text.reserve(label.size());
    for (const LabelPiece& piece : label) {
        switch (piece.kind) {
            case LabelPiece::Kind::key:
                text.push_back({piece.text, true});
                break;
            case LabelPiece::Kind::joiner:
                text.push_back({piece.text, false});
                break;
            case LabelPiece::Kind::computed:
                text.push_back({piece.compute(state), false});
                break;
        }
    }
    return text;
}

// A pool-buff chip is not counted here. evaluate deals with it before this test is made, and apply
// lets it fall through to the case that refuses it.
bool isChip(ControlKind kind) {
    return kind == ControlKind::optionChip || kind == ControlKind::infoChip ||
           kind == ControlKind::toggleChip;
}

// The text form of a pool buff's "message" parameter: a text as it is, a missing or null one as
// "null", anything else in its JSON form.
std::string messageText(const Buff& buff) {
    const auto found = buff.displayParams.find("message");
    if (found == buff.displayParams.end() || found->is_null()) return "null";
    if (found->is_string()) return found->get<std::string>();
    return found->dump();
}

bool isStackRow(ControlKind kind) {
    return kind == ControlKind::stackChips || kind == ControlKind::toggleOffStackChips;
}

Control makeStackRow(ControlKind kind, std::int64_t Variables::*count,
                     std::vector<StackOption> options) {
    Control control;
    control.kind = kind;
    control.target = count;
    control.options = std::move(options);
    return control;
}

Condition condition(Condition::Kind kind, std::vector<std::string> keys) {
    Condition result;
    result.kind = kind;
    result.keys = std::move(keys);
    return result;
}

Condition combination(Condition::Kind kind, std::vector<Condition> children) {
    Condition result;
    result.kind = kind;
    result.children = std::move(children);
    return result;
}

Coupling coupling(VariableField::Member target, Coupling::Value value, std::int64_t operand,
                  Coupling::When when) {
    return Coupling{target, value, operand, when};
}

}  // namespace

LabelPiece key(std::string text) {
    return LabelPiece{LabelPiece::Kind::key, std::move(text), {}};
}

LabelPiece joiner(std::string text) {
    return LabelPiece{LabelPiece::Kind::joiner, std::move(text), {}};
}

LabelPiece computed(std::function<std::string(const GlobalState&)> compute) {
    return LabelPiece{LabelPiece::Kind::computed, {}, std::move(compute)};
}

std::string joinLabel(const LabelText& label,
                      const std::function<std::string(const std::string&)>& translate) {
    // Pieces are appended without a separator, so a space between two of them must be part of one
    // of the pieces.
    std::string text;
    for (const TextPiece& piece : label)
        text += piece.translate ? translate(piece.text) : piece.text;
    return text;
}

Condition always() {
    return Condition{};
}

// Negating the condition that holds in every state gives one that holds in none, so holds needs no
// further kind for it.
Condition never() {
    return negation(always());
}

Condition characterIs(std::vector<std::string> ids) {
    return condition(Condition::Kind::characterIs, std::move(ids));
}

Condition characterIsNot(std::vector<std::string> ids) {
    return negation(characterIs(std::move(ids)));
}

Condition elementIs(std::vector<std::string> elementKeys) {
    return condition(Condition::Kind::elementIs, std::move(elementKeys));
}

Condition weaponTypeIs(std::vector<std::string> weaponTypes) {
    return condition(Condition::Kind::weaponTypeIs, std::move(weaponTypes));
}

Condition weaponIs(std::vector<std::string> weaponIds) {
    return condition(Condition::Kind::weaponIs, std::move(weaponIds));
}

// The number picks the test in holds: 4 asks for the set in both slots, 2 in either. Other numbers
// are refused here because holds would treat them as the 2-piece case.
Condition setWorn(std::string setKey, int pieces) {
    if (pieces != 2 && pieces != 4) {
        throw std::invalid_argument("a set part has 2 or 4 pieces, not " + std::to_string(pieces));
    }
    Condition result = condition(Condition::Kind::setWorn, {std::move(setKey)});
    result.pieces = pieces;
    return result;
}

Condition flagOn(bool Variables::*flag) {
    Condition result;
    result.kind = Condition::Kind::flagOn;
    result.variable = flag;
    return result;
}

Condition countIs(std::int64_t Variables::*count, std::int64_t value) {
    Condition result;
    result.kind = Condition::Kind::countIs;
    result.variable = count;
    result.value = value;
    return result;
}

Condition anyOf(std::vector<Condition> children) {
    return combination(Condition::Kind::anyOf, std::move(children));
}

Condition allOf(std::vector<Condition> children) {
    return combination(Condition::Kind::allOf, std::move(children));
}

// Stores exactly one child, which holds reads back as the first.
Condition negation(Condition inner) {
    return combination(Condition::Kind::negation, {std::move(inner)});
}

// Walks the condition tree by recursion and keeps no result, so each call sees the current values.
// Character, flag and count tests read the global variables, while weapon and set tests ask the
// given state; both must describe the same build for a mixed condition to make sense.
bool holds(const Condition& condition, const GlobalState& state) {
    const auto holdsHere = [&state](const Condition& child) { return holds(child, state); };
    switch (condition.kind) {
        case Condition::Kind::always:
            return true;
        case Condition::Kind::characterIs:
            return contains(condition.keys, variables.currentcharacter);
        case Condition::Kind::elementIs: {
            const CharacterPtr character =
                CharacterManager::getCharacter(variables.currentcharacter);
            return contains(condition.keys, info(character->elementType).key);
        }
        case Condition::Kind::weaponTypeIs: {
            const CharacterPtr character =
                CharacterManager::getCharacter(variables.currentcharacter);
            return contains(condition.keys, info(character->weaponType).name);
        }
        case Condition::Kind::weaponIs:
            return contains(condition.keys, state.weaponSelect());
        case Condition::Kind::setWorn: {
            const std::string& set = condition.keys.at(0);
            const bool inA = state.artifactSetA() == set;
            const bool inB = state.artifactSetB() == set;
            // With set x in slot A and y in slot B, the 2-piece test of x holds and the 4-piece
            // test fails. With x in both slots both tests hold, so the 2-piece part stays shown
            // beside the 4-piece part.
            return condition.pieces == 4 ? inA && inB : inA || inB;
        }
        case Condition::Kind::flagOn:
            return variables.*member<bool>(condition.variable);
        case Condition::Kind::countIs:
            return variables.*member<std::int64_t>(condition.variable) == condition.value;
        case Condition::Kind::anyOf:
            // Without children anyOf fails and allOf holds, as the standard algorithms answer for
            // an empty range.
            return std::any_of(condition.children.begin(), condition.children.end(), holdsHere);
        case Condition::Kind::allOf:
            return std::all_of(condition.children.begin(), condition.children.end(), holdsHere);
        case Condition::Kind::negation:
            return !holds(condition.children.at(0), state);
    }
    // Reached only when no case above matches the kind.
    return false;
}

// The flag's value travels as 1 or 0 because a coupling keeps its operand as an integer; store
// turns it back into a bool.
Coupling alsoSet(bool Variables::*flag, bool value, Coupling::When when) {
    return coupling(flag, Coupling::Value::constant, value ? 1 : 0, when);
}

Coupling alsoSet(std::int64_t Variables::*count, std::int64_t value, Coupling::When when) {
    return coupling(count, Coupling::Value::constant, value, when);
}

Coupling alsoCopy(bool Variables::*flag) {
    return coupling(flag, Coupling::Value::same, 0, Coupling::When::always);
}

// Gives the flag the reverse of the control's own value: switching the control on clears it and
// switching the control off sets it, so one of the two is on after every tap.
Coupling alsoOpposite(bool Variables::*flag) {
    return coupling(flag, Coupling::Value::opposite, 0, Coupling::When::always);
}

// With count 4, storing 4 sets the flag and storing any other count clears it, so the flag cannot
// lag behind the row.
Coupling alsoWhetherStored(bool Variables::*flag, std::int64_t count) {
    return coupling(flag, Coupling::Value::storedEquals, count, Coupling::When::always);
}

// derive receives the value just stored and runs inside the same change, so the amount is ready
// before the buff update starts.
Coupling alsoDerive(double Variables::*amount, std::function<double(std::int64_t)> derive) {
    Coupling result = coupling(amount, Coupling::Value::derived, 0, Coupling::When::always);
    result.derive = std::move(derive);
    return result;
}

// Labels are joiners, so the digits are shown without translation. The values 1 and 2 give two
// options, labelled 1 and 2, that store those numbers.
std::vector<StackOption> counts(std::vector<std::int64_t> values) {
    std::vector<StackOption> options;
    options.reserve(values.size());
    for (std::int64_t value : values) options.push_back({{joiner(std::to_string(value))}, value});
    return options;
}

// Callable only on a temporary, and returns a reference to it so that calls can be chained behind
// a builder. The chain must end in a Control taking the value within the same expression, because
// a reference kept longer would dangle. New couplings go after the present ones and so also run
// after them. The modifiers below follow the same pattern.
Control&& Control::also(std::vector<Coupling> more) && {
    couplings.insert(couplings.end(), more.begin(), more.end());
    return std::move(*this);
}

Control&& Control::withColors(std::uint32_t selectedFill, std::uint32_t backgroundFill) && {
    colors = ChipColors{selectedFill, backgroundFill};
    return std::move(*this);
}

Control&& Control::withTooltip(Label tooltipLabel) && {
    tooltip = std::move(tooltipLabel);
    return std::move(*this);
}

Control&& Control::shownOnlyWhen(Condition condition) && {
    shownWhen = std::move(condition);
    return std::move(*this);
}

// Replaces the plain digits of the count that evaluate otherwise shows for a slider.
Control&& Control::withValueLabel(Label label) && {
    valueLabel = std::move(label);
    return std::move(*this);
}

Control&& Control::inWrap() && {
    sliderInWrap = true;
    return std::move(*this);
}

// Has no target of its own: a tap writes only through the couplings, and the condition alone
// decides whether the chip is lit. For taps to switch the chip on and off, the couplings must
// change what the condition reads; otherwise the next tap passes the same value again.
Control optionChip(Label label, Condition selected, std::vector<Coupling> writes) {
    Control control;
    control.kind = ControlKind::optionChip;
    control.label = std::move(label);
    control.selected = std::move(selected);
    control.couplings = std::move(writes);
    return control;
}

// Starts without target or couplings, so tapChangesBuild answers false until couplings are added
// with also.
Control infoChip(Label label, Condition selected) {
    Control control;
    control.kind = ControlKind::infoChip;
    control.label = std::move(label);
    control.selected = std::move(selected);
    return control;
}

// The same flag is the target and the lit condition, so a tap stores the reverse of the flag and
// the chip then shows it.
Control toggleChip(Label label, bool Variables::*flag) {
    Control control;
    control.kind = ControlKind::toggleChip;
    control.label = std::move(label);
    control.selected = flagOn(flag);
    control.target = flag;
    return control;
}

Control stackChips(std::int64_t Variables::*count, std::vector<StackOption> options) {
    return makeStackRow(ControlKind::stackChips, count, std::move(options));
}

Control toggleOffStackChips(std::int64_t Variables::*count, std::vector<StackOption> options) {
    return makeStackRow(ControlKind::toggleOffStackChips, count, std::move(options));
}

// Keeps the address of the controller, not a copy, so the controller must live as long as the
// control. The same holds for decimalField.
Control wholeNumberField(Label label, std::int64_t Variables::*amount, TextController& text,
                         int maxDigits, int width) {
    Control control;
    control.kind = ControlKind::wholeNumberField;
    control.label = std::move(label);
    control.target = amount;
    control.text = &text;
    control.maxDigits = maxDigits;
    control.width = width;
    return control;
}

Control decimalField(Label label, double Variables::*amount, TextController& text, int width) {
    Control control;
    control.kind = ControlKind::decimalField;
    control.label = std::move(label);
    control.target = amount;
    control.text = &text;
    control.width = width;
    return control;
}

Control gap(int size) {
    Control control;
    control.kind = ControlKind::gap;
    control.width = size;
    return control;
}

Control spacer(int width) {
    Control control = gap(width);
    control.height = 0;
    return control;
}

// Wraps the fixed range in a function that ignores the state, so that evaluate and apply have a
// single form of range to call.
Control stackSlider(Label caption, std::int64_t Variables::*count, editor::SliderRange range) {
    return stackSlider(std::move(caption), count, [range](const GlobalState&) { return range; });
}

Control stackSlider(Label caption, std::int64_t Variables::*count,
                    std::function<editor::SliderRange(const GlobalState&)> range) {
    Control control;
    control.kind = ControlKind::stackSlider;
    control.label = std::move(caption);
    control.target = count;
    control.sliderRange = std::move(range);
    return control;
}

// Both ends are included: first 1 and last 3 offer 1, 2 and 3. When first is greater than last the
// list stays empty, and apply then refuses every choice.
Control levelDropdown(Label caption, std::int64_t Variables::*level, std::int64_t first,
                      std::int64_t last) {
    Control control;
    control.kind = ControlKind::levelDropdown;
    control.label = std::move(caption);
    control.target = level;
    for (std::int64_t item = first; item <= last; ++item) control.items.push_back(item);
    return control;
}

Control checkBox(Label caption, bool Variables::*flag) {
    Control control;
    control.kind = ControlKind::checkBox;
    control.label = std::move(caption);
    control.target = flag;
    return control;
}

// Keeps a pointer to the buff, which must therefore outlive the control. The message becomes a
// translation key, even when it is the text "null".
Control poolBuffChip(const Buff& buff) {
    Control control;
    control.kind = ControlKind::poolBuffChip;
    control.label = {key(messageText(buff))};
    control.buff = &buff;
    return control;
}

Control selectableText(Label text, int fontSize, double lineHeight) {
    Control control;
    control.kind = ControlKind::selectableText;
    control.label = std::move(text);
    control.fontSize = fontSize;
    control.lineHeight = lineHeight;
    return control;
}

Row gapRow(int height) {
    Row row;
    row.gapAfter = height;
    return row;
}

// Builds the view from the present state and changes nothing. Only the part that belongs to the
// control's kind is filled, so a reader should look at view.kind first; a gap carries nothing but
// its kind. The kinds that leave the switch through its default are handled below it: chips, stack
// rows and, in the last branch, the fields.
ControlView evaluate(const Control& control, const GlobalState& state) {
    ControlView view;
    view.kind = control.kind;
    switch (control.kind) {
        case ControlKind::gap:
            return view;
        case ControlKind::stackSlider: {
            const std::int64_t count = variables.*member<std::int64_t>(control.target);
            LabelText valueLabel = control.valueLabel ? shown(*control.valueLabel, state)
                                                      : LabelText{{std::to_string(count), false}};
            view.slider = SliderView{shown(control.label, state), std::move(valueLabel),
                                     control.sliderRange(state), static_cast<double>(count),
                                     control.sliderInWrap};
            return view;
        }
        case ControlKind::levelDropdown:
            view.dropdown = DropdownView{shown(control.label, state), control.items,
                                         variables.*member<std::int64_t>(control.target)};
            return view;
        case ControlKind::checkBox:
            view.check =
                CheckView{shown(control.label, state), variables.*member<bool>(control.target)};
            return view;
        case ControlKind::selectableText:
            view.text = TextView{shown(control.label, state), control.fontSize, control.lineHeight};
            return view;
        case ControlKind::poolBuffChip: {
            LabelText label = shown(control.label, state);
            // Whether this chip is lit comes from the build's own buffs, not from control.selected
            // or a variable.
            view.chips.push_back(
                ChipView{label, label, state.hasBuff(*control.buff), control.colors});
            return view;
        }
        default:
            break;
    }
    if (isChip(control.kind)) {
        LabelText label = shown(control.label, state);
        // Without a tooltip of its own the chip repeats its label there. The copy has to be made
        // before the label is moved into the view on the next line.
        LabelText tooltip = control.tooltip ? shown(*control.tooltip, state) : label;
        view.chips.push_back(ChipView{std::move(label), std::move(tooltip),
                                      holds(control.selected, state), control.colors});
    } else if (isStackRow(control.kind)) {
        const std::int64_t current = variables.*member<std::int64_t>(control.target);
        for (const StackOption& option : control.options) {
            LabelText label = shown(option.label, state);
            // An option's tooltip setting only decides whether its label is repeated as the
            // tooltip; otherwise the tooltip is empty.
            LabelText tooltip = option.tooltip ? label : LabelText{};
            // No chip is lit when the stored count matches none of the options, such as 0 in a row
            // that offers 1 to 4.
            view.chips.push_back(ChipView{std::move(label), std::move(tooltip),
                                          current == option.value, control.colors});
        }
    } else {
        // The field shows the controller's text rather than the stored number, so "12." stays
        // visible during typing although 12.0 is stored.
        view.field = FieldView{shown(control.label, state), control.text->text(),
                               control.kind == ControlKind::decimalField, control.width};
    }
    return view;
}

// Neither evaluate nor apply tests this condition, so a caller that wants hidden controls left out
// has to ask here first.
bool isShown(const Control& control, const GlobalState& state) {
    return holds(control.shownWhen, state);
}

// Carries out one user action and tells whether changeBuff was called; false comes only from an
// edit that leaves the field's text as it was. An action of the wrong type throws before anything
// is written. changeBuff must run the function it receives before it returns, because the lambdas
// hold references to local variables.
bool apply(const Control& control, const UserAction& action, const GlobalState& state,
           const ChangeBuff& changeBuff) {
    if (isChip(control.kind)) {
        if (!std::holds_alternative<Tap>(action)) {
            throw std::invalid_argument("a chip takes only taps");
        }
        // The chip's handler receives the opposite of what the chip shows.
        const bool next = !holds(control.selected, state);
        changeBuff([&] {
            // The target is written before the couplings, so a coupling aimed at the same variable
            // has the last word. The other chips have no target and write through couplings alone.
            if (control.kind == ControlKind::toggleChip) store(control.target, next ? 1 : 0);
            runCouplings(control.couplings, next ? 1 : 0);
        });
        return true;
    }
    if (isStackRow(control.kind)) {
        const Pick* pick = std::get_if<Pick>(&action);
        if (pick == nullptr) throw std::invalid_argument("a stack row takes only picks");
        // An index outside the row throws std::out_of_range here, before any write.
        const StackOption& option = control.options.at(pick->option);
        std::int64_t Variables::*count = member<std::int64_t>(control.target);
        // In a toggle-off row, picking the count already stored clears it: with 3 stored, picking
        // 3 stores 0 and picking 2 stores 2. A plain row stores 3 again and still runs the change.
        const bool clears =
            control.kind == ControlKind::toggleOffStackChips && variables.*count == option.value;
        const std::int64_t stored = clears ? 0 : option.value;
        changeBuff([&] {
            variables.*count = stored;
            // The couplings receive the count that was stored, not the option that was picked, so
            // a clear runs those for switchedOff.
            runCouplings(control.couplings, stored);
        });
        return true;
    }
    switch (control.kind) {
        case ControlKind::gap:
        case ControlKind::selectableText:
            throw std::invalid_argument("a gap or a text takes no action");
        case ControlKind::poolBuffChip:
            throw std::invalid_argument("a pool-buff chip switches the build's buffs itself");
        case ControlKind::stackSlider: {
            const Slide* slide = std::get_if<Slide>(&action);
            if (slide == nullptr) throw std::invalid_argument("a slider takes only slides");
            // The range is asked for again because it can depend on the build; the slider's stop
            // is turned into a count by the range that applies now.
            const std::int64_t stored =
                editor::storedValue(control.sliderRange(state), slide->stop);
            changeBuff([&] {
                variables.*member<std::int64_t>(control.target) = stored;
                runCouplings(control.couplings, stored);
            });
            return true;
        }
        case ControlKind::levelDropdown: {
            const Choose* choice = std::get_if<Choose>(&action);
            if (choice == nullptr) throw std::invalid_argument("a drop-down takes only choices");
            // Only offered values get through, which keeps the stored level between the first and
            // last given to levelDropdown.
            if (std::find(control.items.begin(), control.items.end(), choice->value) ==
                control.items.end()) {
                throw std::out_of_range("the drop-down offers no " + std::to_string(choice->value));
            }
            changeBuff([&] {
                variables.*member<std::int64_t>(control.target) = choice->value;
                runCouplings(control.couplings, choice->value);
            });
            return true;
        }
        case ControlKind::checkBox: {
            const Check* check = std::get_if<Check>(&action);
            if (check == nullptr) throw std::invalid_argument("a check box takes only checks");
            changeBuff([&] {
                // The action carries the new state of the box, so nothing is inverted here as it
                // is for a chip.
                variables.*member<bool>(control.target) = check->checked;
                runCouplings(control.couplings, check->checked ? 1 : 0);
            });
            return true;
        }
        default:
            break;
    }
    const Edit* edit = std::get_if<Edit>(&action);
    if (edit == nullptr) throw std::invalid_argument("a field takes only edits");
    TextController& text = *control.text;
    const bool decimal = control.kind == ControlKind::decimalField;
    // The controller still holds the text from before the edit, which is what both filters fall
    // back to when a full field refuses a digit.
    std::string kept = decimal ? filterDecimal(text.text(), edit->text)
                               : filterWholeNumber(text.text(), edit->text, control.maxDigits);
    // A letter typed into "12" is filtered back to "12", so nothing is written and no buff update
    // runs.
    if (kept == text.text()) return false;
    changeBuff([&] {
        // The text is set first and the number is then read from it, so field and variable cannot
        // disagree. Clearing the field stores 0.
        text.setText(kept);
        if (decimal) {
            variables.*member<double>(control.target) = decimalValue(text.text());
        } else {
            variables.*member<std::int64_t>(control.target) = wholeNumberValue(text.text());
        }
    });
    return true;
}

// Passes the panel's own changeBuff, which runs the writes and then the buff update. The two
// overloads below do the same for the states of the other tiles.
bool apply(const Control& control, const UserAction& action, BuffPanelState& panel) {
    return apply(control, action, panel.globalState,
                 [&panel](const std::function<void()>& change) { panel.changeBuff(change); });
}

bool apply(const Control& control, const UserAction& action, CharacterBuffState& panel) {
    return apply(control, action, panel.globalState,
                 [&panel](const std::function<void()>& change) { panel.changeBuff(change); });
}

bool apply(const Control& control, const UserAction& action, UsualBuffState& panel) {
    return apply(control, action, panel.globalState,
                 [&panel](const std::function<void()>& change) { panel.changeBuff(change); });
}

// Judges by kind and couplings, not by the present values: a stack row answers true even when the
// pick would store the same count. Option and info chips can write only through couplings, so
// without them a tap changes nothing. The kinds left to the default, such as sliders and fields,
// take other actions than a tap.
bool tapChangesBuild(const Control& control) {
    switch (control.kind) {
        case ControlKind::toggleChip:
        case ControlKind::poolBuffChip:
        case ControlKind::stackChips:
        case ControlKind::toggleOffStackChips:
            return true;
        case ControlKind::infoChip:
        case ControlKind::optionChip:
            return !control.couplings.empty();
        default:
            return false;
    }
}

// Goes straight to the state's addBuff or removeBuff, without changeBuff or couplings. The test is
// the one evaluate uses to light the chip, so a lit chip removes its buff and an unlit one adds
// it.
void tapPoolBuff(const Control& control, GlobalState& state) {
    if (control.kind != ControlKind::poolBuffChip || control.buff == nullptr) {
        throw std::invalid_argument("only a pool-buff chip switches a pool buff");
    }
    if (state.hasBuff(*control.buff)) {
        state.removeBuff(*control.buff);
    } else {
        state.addBuff(*control.buff);
    }
}

// The result points into the given blocks, in their order, so their storage must stay alive and
// unmoved while it is used. Conditions are tested once, so the list has to be made again after a
// change of the build.
std::vector<const Block*> shownBlocks(std::span<const Block> blocks, const GlobalState& state) {
    std::vector<const Block*> shownOnes;
    for (const Block& block : blocks) {
        if (holds(block.shownWhen, state)) shownOnes.push_back(&block);
    }
    return shownOnes;
}

}  // namespace buff_panel
