// The rows of the skill damage panel as data. A block is a list of items (rows, collapsible tiles
// and gaps); each row describes what it shows (label pieces, the hit's sections and bonuses,
// element, attack kind, optional formula arguments, amplifying variants, conditions) in terms of
// values read when the rows are evaluated, so one description serves every rebuild.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/components/skill_damage/palette.h"
#include "core/formula/damage_formula.h"
#include "core/values/row_values.h"

class GlobalState;
struct Variables;

namespace skill_damage {

// The shared description pieces, under the names the rows have always used.
using row_values::Condition;
using row_values::EvalContext;
using row_values::Value;
using row_values::whenCharacter;
using row_values::whenWeapon;

// The element word of a hit: fixed, or chosen when the rows are evaluated. A word outside the
// eight damage elements yields no damage and no colour.
class ElementChoice {
  public:
    using Function = std::function<std::string_view(const EvalContext&)>;

    ElementChoice(const char* word) : word_(word) {}
    template <typename F>
    requires std::is_invocable_r_v<std::string_view, const F&, const EvalContext&> ElementChoice(
        F choose)
        : choose_(Function(std::move(choose))) {}

    std::string_view operator()(const EvalContext& context) const {
        return choose_ ? choose_(context) : std::string_view(word_);
    }

  private:
    std::string word_{};
    Function choose_{};
};

// `whenOn` while the flag is on, else `otherwise` (an infusion turning physical hits elemental).
ElementChoice elementWhile(bool Variables::*flag, const char* whenOn, const char* otherwise);
// `whenHolds` while the condition holds, else `otherwise` (an element that follows a count).
ElementChoice elementWhen(Condition condition, const char* whenHolds, const char* otherwise);

using row_values::key;
using row_values::Label;
using row_values::LabelPiece;
using row_values::number;
using row_values::NumberForm;
using row_values::onlyWhile;
using row_values::text;

// The usual damage label: the key, ":(", the ratio's shortest text and `end` ("%)", "% ×2)").
Label ratioLabel(std::string translationKey, Value ratio, std::string end = "%)");
// A summed row's label: each key translated, joined by "/", then ":" ("Normal Attack Damage",
// "per loop" gives "Normal Attack Damage/per loop:").
Label summedLabel(std::vector<std::string> translationKeys);

// One scaling term of a hit; left out while `present` fails.
struct Section {
    Value ratio{};
    helper::SectionStat stat = helper::SectionStat::allatk;
    Condition present{};
};
// A section of total ATK, DEF, max HP, Elemental Mastery, or a flat amount.
Section atk(Value ratio, Condition present = {});
Section def(Value ratio, Condition present = {});
Section hp(Value ratio, Condition present = {});
Section em(Value ratio, Condition present = {});
Section flat(Value ratio, Condition present = {});

// One extra DMG bonus in percent; left out while `present` fails.
struct Bonus {
    template <typename T>
    requires std::constructible_from<Value, T> Bonus(T value, Condition present = {})
        : value(std::move(value)), present(std::move(present)) {}

    Value value{};
    Condition present{};
};

// The optional arguments of the damage formula that rows pass.
struct HitOptions {
    Value alonebonusCD = 0.0;
    Value alonebonusCR = 0.0;
    Value ignoreDef = 0.0;
};

// One hit of a summed row; left out while `present` fails.
struct Hit {
    std::vector<Section> sections{};
    std::vector<Bonus> bonuses{};
    bool ignoreReaction = false;
    Value factor = 1.0;
    Condition present{};
};

enum class Amplifier { vaporize, melt };

// An amplifying variant shown right after its row (as the first children when the row is a
// tile's title): the same hit with the factor k x multiplier / 100.
struct Variant {
    Amplifier reaction = Amplifier::melt;
    double k = 1.5;
    // By default the reaction's key, ":(", the one-decimal text of multiplier x k and "%)".
    std::optional<Label> label{};
    Colour labelColour = colours::red500;
    // By default the parent's bonuses; when given, they replace the bonuses of a single hit or of
    // every hit of a summed row.
    std::optional<std::vector<Bonus>> bonuses{};
    // Summed rows: which hits take the variant's factor (the others keep theirs); empty means
    // every hit.
    std::vector<bool> scaledHits{};
    Condition when{};
};
// A Melt or Vaporize variant with the default label and colour.
Variant melt(double k);
Variant vaporize(double k);
// The default variant label with translated keys before the reaction's key (an element word).
Label variantLabel(std::vector<std::string> leadingKeys, Amplifier reaction, double k);
// The build's melt or vaporize multiplier in percent.
double amplifierMultiplier(const Variables& v, Amplifier reaction);

// R: one hit, three values from the damage formula times the factor.
struct SingleHitRow {
    Label label{};
    std::vector<Section> sections{};
    std::vector<Bonus> bonuses{};
    ElementChoice element = "physical";
    helper::AttackKind attack = helper::AttackKind::normal;
    Value factor = 1.0;
    HitOptions options{};
    std::vector<Variant> variants{};
    Colour labelColour = colours::black;
    Condition when{};
};

// L: several hits summed in each mode.
struct SummedRow {
    Label label{};
    std::vector<Hit> hits{};
    ElementChoice element = "physical";
    helper::AttackKind attack = helper::AttackKind::normal;
    std::vector<Variant> variants{};
    Colour labelColour = colours::black;
    Condition when{};
};

// P: three values the calculation worked out, in the given shades; the label is always black.
struct PrecomputedRow {
    Label label{};
    std::array<Value, 3> values{};  // non-crit, expectation, crit
    Shades shades{};
    Condition when{};
};

// S: a label over one bar scaled like the damage bars (healing, shields).
struct StatBarRow {
    Label label{};
    Value value{};
    Colour colour = colours::grey900;
    Condition when{};
};

// How wide a value line's bar is drawn.
enum class BarRule {
    damageScaled,    // value / 50 x display scale / 10, like the damage bars
    perFifty,        // value / 50
    perFiveHundred,  // value / 500
};

// The coloured value of a value line: caption pieces (black), the value's one-decimal text in
// the colour, then a suffix shown as it is.
struct ValueText {
    Label caption{};
    Value value{};
    Colour colour = colours::black;
    std::string suffix{};
};

struct Bar {
    Value value{};
    BarRule rule = BarRule::damageScaled;
    Colour colour = colours::grey900;
};

// H: a black text line (may be empty), an optional coloured value and an optional bar.
struct ValueLineRow {
    Label label{};
    std::optional<ValueText> valueText{};
    std::optional<Bar> bar{};
    Condition when{};
};

// The most common row: one hit of `ratio` % of ATK, labelled with the key and that ratio
// (ratioLabel with `labelEnd`), no bonuses, factor 1.
SingleHitRow atkHit(std::string translationKey, Value ratio, ElementChoice element,
                    helper::AttackKind attack, std::string labelEnd = "%)");

using Row = std::variant<SingleHitRow, SummedRow, PrecomputedRow, StatBarRow, ValueLineRow>;

struct Gap {
    double height = 10;
    Condition when{};
};

using TileChild = std::variant<Row, Gap>;

// A collapsible tile: its title rows (with their variants as the first children), then its
// children; every child row is followed by a gap of `childGap`.
struct Tile {
    std::vector<Row> title{};
    std::vector<TileChild> children{};
    bool startsOpen = false;
    double childGap = 10;
    Condition when{};
};

using Item = std::variant<Row, Tile, Gap>;

// ---------------------------------------------------------------------------------------------
// Evaluated rows: what the panel shows now.

enum class RowKind { single, summed, precomputed, statBar, valueLine };

using row_values::LabelText;

// The three values of a damage row.
struct EvaluatedDamage {
    std::array<double, 3> values{};                  // non-crit, expectation, crit
    std::array<std::string, 3> texts{};              // one-decimal texts
    std::array<double, 3> barWidths{};               // logical pixels, from the unrounded values
    std::optional<std::array<Colour, 3>> colours{};  // nothing: default text colour, unpainted bars
};

struct EvaluatedValueText {
    std::vector<LabelText> caption{};
    std::string text{};
    Colour colour = colours::black;
    std::string suffix{};
};

struct EvaluatedBar {
    double width = 0;
    Colour colour = colours::grey900;
};

struct EvaluatedRow {
    // Stable while the panel's structure stays: the same row of the same block keeps its key.
    std::string key{};
    RowKind kind = RowKind::single;
    std::vector<LabelText> label{};
    Colour labelColour = colours::black;
    // The element word of a single or summed row; empty for the other kinds.
    std::string element{};
    std::optional<EvaluatedDamage> damage{};  // single, summed and precomputed rows
    std::optional<EvaluatedValueText> valueText{};
    std::optional<EvaluatedBar> bar{};  // stat bars and value lines with a bar
};

struct EvaluatedGap {
    std::string key{};
    double height = 10;
};

using EvaluatedTileChild = std::variant<EvaluatedRow, EvaluatedGap>;

struct EvaluatedTile {
    std::string key{};
    bool startsOpen = false;
    std::vector<EvaluatedRow> title{};
    std::vector<EvaluatedTileChild> children{};
};

using EvaluatedEntry = std::variant<EvaluatedRow, EvaluatedGap, EvaluatedTile>;

using row_values::labelString;

}  // namespace skill_damage
