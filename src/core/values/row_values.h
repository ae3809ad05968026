// What the data-driven panels and the calculation's term tables share: numbers and tests read
// when a description is evaluated, and labels made of translation keys, fixed texts and numbers.
// A description is written once and read on every rebuild (or every pass).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class Character;
class GlobalState;
struct Variables;

namespace row_values {

// What descriptions read when they are evaluated: the results and inputs, and the build (display
// scale, selected weapon and refinement, levels).
struct EvalContext {
    const Variables& vars;
    const GlobalState& state;
    // The current character's record as the calculation pass holds it; null where a reader
    // looks it up in the catalog.
    const Character* character = nullptr;
};

// A number read at evaluation time: a constant, a field of Variables, or a function of them.
class Value {
  public:
    using Function = std::function<double(const EvalContext&)>;

    Value() : source_(0.0) {}
    Value(double constant) : source_(constant) {}
    // Keeps a literal 0 from reading as a null field pointer.
    Value(int constant) : source_(static_cast<double>(constant)) {}
    Value(double Variables::*field) : source_(field) {}
    // Stack counts and other integer fields, read as doubles.
    Value(std::int64_t Variables::*field) : source_(field) {}
    template <typename F>
    requires std::is_invocable_r_v<double, const F&, const EvalContext&> Value(F function)
        : source_(Function(std::move(function))) {}
    template <typename F>
    requires(std::is_invocable_r_v<double, const F&, const Variables&> &&
             !std::is_invocable_v<const F&, const EvalContext&>) Value(F function)
        : source_(Function([f = std::move(function)](const EvalContext& c) { return f(c.vars); })) {
    }

    double operator()(const EvalContext& context) const;

    // What the number is read from; code that reads many values in a row may hold it as plain
    // data instead of asking the value. Lives as long as the value.
    using Source = std::variant<double, double Variables::*, std::int64_t Variables::*, Function>;
    const Source& source() const { return source_; }

  private:
    Source source_{};
};

// A test read at evaluation time; the default holds always. The common tests (a flag, the
// selected weapon, the current character, and both of them) are kept as data rather than as
// closures, since the calculation pass asks hundreds of them on every pass.
class Condition {
  public:
    using Function = std::function<bool(const EvalContext&)>;

    Condition() = default;
    // Holds while the flag is on.
    Condition(bool Variables::*flag) : flag_(flag) {}
    template <typename F>
    requires std::is_invocable_r_v<bool, const F&, const EvalContext&> Condition(F function)
        : test_(Function(std::move(function))) {}
    template <typename F>
    requires(std::is_invocable_r_v<bool, const F&, const Variables&> &&
             !std::is_invocable_v<const F&, const EvalContext&>) Condition(F function)
        : test_(Function([f = std::move(function)](const EvalContext& c) { return f(c.vars); })) {}

    bool operator()(const EvalContext& context) const;

    // Whose id an id test compares: nobody (no id test), the selected weapon or the current
    // character.
    enum class IdOf : std::uint8_t { none, weapon, character };
    // The test in parts, asked in this order, each absent where the test has none: the id that
    // `idOf` must have, a flag that must be on, and a function that must hold. Code that asks
    // many tests in a row may hold them as plain data; the views live as long as the condition.
    struct Parts {
        IdOf idOf = IdOf::none;
        std::string_view id{};
        bool Variables::*flag = nullptr;
        const Function* test = nullptr;
    };
    Parts parts() const;

  private:
    friend Condition whenWeapon(std::string weaponId);
    friend Condition whenCharacter(std::string characterId);
    friend Condition both(Condition first, Condition second);

    IdOf idOf_ = IdOf::none;
    std::string id_{};
    bool Variables::*flag_ = nullptr;
    Function test_{};
};

// Holds while the evaluated build has this weapon selected.
Condition whenWeapon(std::string weaponId);
// Holds while the current character is `characterId`.
Condition whenCharacter(std::string characterId);
// Holds while both hold; both only read the build, so neither order of asking changes the answer.
Condition both(Condition first, Condition second);

// How a number in a label is written.
enum class NumberForm {
    shortest,           // the shortest text, 100.0 for a whole number
    oneDecimal,         // rounded to one decimal, then shortest
    twoDecimalRounded,  // rounded to two decimals, then shortest
    fixedOne,           // exactly one decimal
    fixedTwo,           // exactly two decimals
    whole,              // an integer in plain digits; any other value as its shortest text
    noDecimal,          // rounded to a whole number, no point
};

// `value` written in `form`.
std::string numberText(double value, NumberForm form);

// One piece of a label: a translation key, a text shown as it is, or a number.
struct LabelPiece {
    enum class Type { key, text, number };
    Type type = Type::text;
    std::string text{};  // the key or the text
    Value number{};
    NumberForm form = NumberForm::shortest;
    Condition when{};  // the piece is left out while this fails
};
using Label = std::vector<LabelPiece>;

// A piece translated by its key.
LabelPiece key(std::string translationKey);
// A piece shown as it is (separators, fixed joins).
LabelPiece text(std::string shownAsIs);
// A number read at evaluation time and written in `form`.
LabelPiece number(Value value, NumberForm form = NumberForm::shortest);
// The piece, left out while `when` fails.
LabelPiece onlyWhile(LabelPiece piece, Condition when);

// One shown piece of a label: translate it when `translate` is set, else show it as it is.
struct LabelText {
    std::string text{};
    bool translate = false;
    friend bool operator==(const LabelText&, const LabelText&) = default;
};

// The label pieces whose conditions hold, numbers written in their forms.
std::vector<LabelText> evaluateLabel(const Label& label, const EvalContext& context);

// The label's pieces joined, each translatable one passed through `translate`.
std::string labelString(const std::vector<LabelText>& label,
                        const std::function<std::string(const std::string&)>& translate);
// The label's pieces joined with keys shown as they are (the English text).
std::string labelString(const std::vector<LabelText>& label);

// `sentence` with each "%1" to "%9" replaced by that part, joined as labelString does; a number
// without a part stays as it is, and nothing a part brings in is replaced again.
std::string fillSentence(const std::string& sentence,
                         const std::vector<std::vector<LabelText>>& parts,
                         const std::function<std::string(const std::string&)>& translate);

}  // namespace row_values
