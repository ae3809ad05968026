/*
 * Turns a JSON build record into the program's state in two phases: a check that reads the record
 * into a CheckedRecord, and an apply that writes that out. Faults of the record are raised while
 * parsing and checking, before the state is written, so a refused record leaves the build as it
 * was. Both phases walk buffApplyOrder(), which ties a buff value to its variable by position.
 * Applying goes from character to weapon, artifact sets, pieces, enemy and buffs, and ends with a
 * calculation pass followed by the notifications.
 */
#include "core/record/build_record_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/characters/character_manager.h"
#include "core/formula/helper.h"
#include "core/game/artifact.h"
#include "core/game/artifact_set_near.h"
#include "core/game/constant_tables.h"
#include "core/logging.h"
#include "core/pass/buildcalc.h"
#include "core/record/record_writer.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/alias_table.h"
#include "core/util/json_depth.h"
#include "core/weapons/weapon_manager.h"

// The base class is initialised before the members, so the message is built from reason before
// reason is moved away.
BuildRecordError::BuildRecordError(std::string reason)
    : std::runtime_error("build record: " + reason), reason_(std::move(reason)) {}

// The message names the member, as in: build record member "level": is required. The parts are
// also kept separately, so a caller can word its own message from the member and the requirement.
BuildRecordError::BuildRecordError(std::string member, std::string reason, Requirement requirement)
    : std::runtime_error("build record member \"" + member + "\": " + reason),
      member_(std::move(member)),
      reason_(std::move(reason)),
      requirement_(std::move(requirement)) {}

nlohmann::json parseBuildRecord(std::string_view text) {
    // Measured on the raw text, so a record that is too deep is refused before a JSON value is
    // built from it.
    if (util::nestedDeeperThan(text))
        throw BuildRecordFormatError("the record is nested too deeply");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw BuildRecordFormatError(error.what());
    } catch (const nlohmann::json::out_of_range& error) {
        // A number too large for a double is a fault of the text, not of a member.
        throw BuildRecordFormatError(error.what());
    }
}

namespace {

// The largest value the multiplier fields of the options panel can hold.
constexpr double kMaxMultiplier = 99999.99;

using Json = nlohmann::json;
using BuffValue = std::variant<bool, std::int64_t, double>;

// ---------------------------------------------------------------------------------------------
// What a record may hold

struct IntRange {
    std::string_view name;
    // Both ends are inclusive: 1 to 5 accepts 1 and 5.
    std::int64_t low;
    std::int64_t high;
};

// Takes the range from the lookup table itself, so the two cannot drift apart. A table with first
// key 1 and 15 entries gives 1 + 15 - 1, so 1 to 15. This holds for tables whose keys run without
// gaps.
template <typename Table>
constexpr IntRange keysOf(std::string_view name, const Table& table) {
    return {name, table.firstKey(), table.firstKey() + static_cast<std::int64_t>(table.size()) - 1};
}

// Integer buff members and what they may hold. Levels, counts and refinements key a lookup table
// or a drop-down of fixed items, which the calculation reads by these values.
constexpr IntRange kBuffRanges[] = {
    keysOf("bennetqlv", Variables::bennetqlvtoratio),
    keysOf("kujoelv", Variables::kujoelvtoratio),
    keysOf("raidenelv", Variables::raidenelvtoratio),
    keysOf("gorouelv", Variables::gorouelvtodef),
    keysOf("shenheelv", Variables::shenheelvtoratio),
    keysOf("shenheqlv", Variables::shenheqlvtoratio),
    keysOf("yunjinqlv", Variables::yunjinqlvtoratio),
    keysOf("monaqlv", Variables::monaqlvtoratio),
    keysOf("faruzanqlv", Variables::faruzanqlvtoratio),
    keysOf("yunjinpartynum", Variables::yunjinpartynumtoratio),
    {"elegyfortheendref", 1, 5},
    {"freedomswornref", 1, 5},
    {"mikascount", 1, 5},
    // Number fields keep only digits up to a fixed count, so they hold 0 to the largest number
    // of that many digits; larger values would also overflow the calculation's integer sums.
    {"bennetbasicatk", 0, 9999},
    {"kujobasicatk", 0, 999},
    {"kazuhaem", 0, 9999},
    {"baizhuhp", 0, 99999},
    {"shenheatk", 0, 9999},
    {"yunjindef", 0, 9999},
    {"faruzanbasicatk", 0, 999},
    {"manualatk", 0, 9999},
    {"manualbasicatk", 0, 9999},
    {"manualatkpercent", 0, 999},
    {"manualhppercent", 0, 999},
    {"manualdefpercent", 0, 999},
    {"manualERpercent", 0, 999},
    {"manualCRpercent", 0, 99},
    {"manualCDpercent", 0, 999},
    {"manualEM", 0, 999},
    {"manualDMGpercent", 0, 999},
    {"manualresdebuff", 0, 99},
};

// Names are compared exactly, and the result refers to an entry of the constant table above, so it
// stays valid for the whole run.
const IntRange& buffRange(std::string_view name) {
    for (const IntRange& range : kBuffRanges) {
        if (range.name == name) return range;
    }
    // Every integer input keys a table or fills a field of fixed width: one without a range is
    // a fault of this table, not of a record.
    throw std::logic_error("no range is known for the build input " + std::string(name));
}

// The order the buff members are stored in: the record's order, except that the manual pairs
// follow the options panel's field order (each switch, then its value).
constexpr std::array<std::string_view, 11> kManualOrder{
    "manualatk",        "manualbasicatk",   "manualatkpercent", "manualhppercent",
    "manualdefpercent", "manualERpercent",  "manualCRpercent",  "manualCDpercent",
    "manualEM",         "manualDMGpercent", "manualresdebuff"};

// buffApplyOrder() keeps the address of the result for the whole run, so this must hand out the
// list's own element and not a copy.
const VariableField& inputNamed(std::string_view name) {
    for (const VariableField& field : teamAndManualInputs()) {
        if (field.name == name) return field;
    }
    // The names asked for come from kManualOrder, so a miss is a fault of the program and not of a
    // record.
    throw std::logic_error("no build input is named " + std::string(name));
}

// Accepts a manual value and its switch, such as "manualatk" and "manualatkOn". The length test
// ties a switch to its own value: "manualatkpercentOn" also starts with "manualatk" and ends with
// "On", but has 18 characters instead of 11, so it matches through "manualatkpercent".
bool isManualPair(std::string_view name) {
    for (std::string_view manual : kManualOrder) {
        if (name == manual || (name.size() == manual.size() + 2 && name.starts_with(manual) &&
                               name.ends_with("On"))) {
            return true;
        }
    }
    return false;
}

// Built on the first call and then reused. check() fills CheckedRecord::buffs in this order and
// apply() reads it back by index, so a change of order has to reach both through this one list.
const std::vector<const VariableField*>& buffApplyOrder() {
    static const std::vector<const VariableField*> order = [] {
        std::vector<const VariableField*> fields;
        bool manualDone = false;
        for (const VariableField& field : teamAndManualInputs()) {
            if (!isManualPair(field.name)) {
                fields.push_back(&field);
                continue;
            }
            // The first manual member met brings in all the pairs at its place. Later ones are
            // skipped, or they would be listed twice.
            if (manualDone) continue;
            manualDone = true;
            for (std::string_view manual : kManualOrder) {
                fields.push_back(&inputNamed(std::string(manual) + "On"));
                fields.push_back(&inputNamed(manual));
            }
        }
        return fields;
    }();
    return order;
}

// ---------------------------------------------------------------------------------------------
// The checked record

struct Piece {
    std::int64_t star = 0;
    std::int64_t level = 0;
    ArtifactAttr mainAttr = ArtifactAttr::hp;
    // Both arrays are indexed by position in build_record::subStatAttrs(), so that list must not
    // grow past ten attributes without these growing too.
    std::array<bool, 10> on{};
    std::array<double, 10> value{};
};

// The values of a record after aliases are resolved, defaults filled in and ranges checked.
// apply() uses them without checking again, so a new member needs its check before it is stored
// here.
struct CheckedRecord {
    std::string character;
    std::int64_t level = 0;
    std::int64_t natkLv = 0;
    std::int64_t eskillLv = 0;
    std::int64_t eburstLv = 0;
    std::int64_t cons = 0;
    std::string weapon;
    std::int64_t weaponLv = 0;
    std::int64_t weaponRef = 0;
    // Either set name may be empty, which stands for a set the program does not know.
    std::string setA;
    std::string setB;
    // Indexed by the numeric value of ArtifactType, which therefore has to stay within 0 to 4.
    std::array<Piece, 5> pieces;
    // The zeros here are placeholders: when the record leaves the enemy out, check() fills in
    // level 80, type 1 and defence 0.
    std::int64_t enemyLevel = 0;
    std::int64_t enemyType = 0;
    std::int64_t enemyDefence = 0;
    // Parallel to buffApplyOrder(); nothing for an absent member, whose variable keeps its value.
    std::vector<std::optional<BuffValue>> buffs;
};

// A short description of a value for an error message; containers are not spelt out.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        case Json::value_t::string: {
            constexpr std::size_t kShown = 40;
            return logging::quoted(value.get_ref<const std::string&>(), kShown);
        }
        default:
            // Reached by null, booleans and numbers, which are shown as JSON writes them. A double
            // keeps its fraction, so a refused 80.0 is reported as 80.0 and the reader can see why
            // it is not an integer.
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// Puts " or " before the last value and ", " before the others after the first: 1, 20 and 40
// become "1, 20 or 40". One value stands alone, and an empty list gives an empty text.
template <typename Values>
std::string listText(const Values& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
        text += std::to_string(values[i]);
    }
    return text;
}

// What a member that must be a number from `low` to `high` is told.
Requirement rangeOf(std::string low, std::string high) {
    // The bounds are text, so whole numbers and fractions share one form and appear exactly as the
    // caller wrote them.
    return {Requirement::Kind::range, std::move(low), std::move(high), {}};
}

// Leaves the bounds and lists empty; callers that can offer choices add them to oneOf or near
// afterwards.
Requirement just(Requirement::Kind kind) {
    return {kind, {}, {}, {}};
}

// Reads the members of one record object, raising BuildRecordError at the first fault. Each
// reading is given what the member must hold, so that every refusal can say it.
class Checker {
  public:
    explicit Checker(const Json& record) : record_(record) {}

    // The member's value, or null when it is absent or JSON null.
    const Json* find(std::string_view key) const {
        // JSON null counts as absent, so an optional member set to null takes its default and a
        // required one is refused as missing.
        const auto it = record_.find(key);
        if (it == record_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // No return is needed after the failure, because fail() is declared as not returning.
    const Json& required(std::string_view key) const {
        if (const Json* value = find(key)) return *value;
        fail(key, "is required", just(Requirement::Kind::present));
    }

    // The caller looks the value up and passes it in, since the caller decides whether absence is
    // an error; the key serves the message.
    std::string string(std::string_view key, const Json& value, const Requirement& must) const {
        if (!value.is_string()) fail(key, "must be a string, found " + describe(value), must);
        return value.get<std::string>();
    }
    // There is no conversion from other types: 0, 1 and "true" are refused.
    bool boolean(std::string_view key, const Json& value) const {
        if (!value.is_boolean()) {
            fail(key, "must be true or false, found " + describe(value),
                 just(Requirement::Kind::trueOrFalse));
        }
        return value.get<bool>();
    }
    // Goes by how the number was written, so 80 passes and 80.0 is refused, as the parser stores
    // the latter as a double.
    std::int64_t integer(std::string_view key, const Json& value, const Requirement& must) const {
        if (!value.is_number_integer()) {
            fail(key, "must be an integer, found " + describe(value), must);
        }
        // The parser keeps non-negative integers as unsigned 64-bit values. Without this test
        // 18446744073709551615 would turn into -1 in the conversion below, and the message would
        // name a number the record does not hold.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            fail(key, "is out of range, found " + describe(value), must);
        }
        return value.get<std::int64_t>();
    }
    // A number written with a fraction or an exponent.
    double fractional(std::string_view key, const Json& value, const Requirement& must) const {
        // The counterpart of integer(): 100 is refused here, while 100.0 and 1e2 are accepted.
        if (!value.is_number_float()) {
            fail(key, "must be a number with a fraction (100.0), found " + describe(value), must);
        }
        return finite(key, value, must);
    }
    // Any number; an integer becomes the equal double.
    double number(std::string_view key, const Json& value, const Requirement& must) const {
        if (!value.is_number()) fail(key, "must be a number, found " + describe(value), must);
        return finite(key, value, must);
    }

    // Both bounds are allowed values. The type is tested first, so "5" is reported as not being an
    // integer and not as out of range.
    std::int64_t integerIn(std::string_view key, const Json& value, std::int64_t low,
                           std::int64_t high) const {
        const Requirement must = rangeOf(std::to_string(low), std::to_string(high));
        const std::int64_t number = integer(key, value, must);
        if (number < low || number > high) {
            fail(key,
                 "must be from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", found " + std::to_string(number),
                 must);
        }
        return number;
    }
    // For values with gaps between them, where a lowest and a highest would let too much through.
    // The permitted values go into the message and, as text, into the requirement, so both come
    // from the same list.
    template <typename Values>
    std::int64_t integerOneOf(std::string_view key, const Json& value,
                              const Values& allowed) const {
        Requirement must = just(Requirement::Kind::oneOf);
        for (const auto number : allowed) must.oneOf.push_back(std::to_string(number));
        const std::int64_t number = integer(key, value, must);
        if (std::find(allowed.begin(), allowed.end(), number) == allowed.end()) {
            fail(key, "must be one of " + listText(allowed) + ", found " + std::to_string(number),
                 must);
        }
        return number;
    }

    // Static, so that functions which find a fault after the reading can raise the same error.
    // Being marked as not returning, it may end a function that has to return a value.
    [[noreturn]] static void fail(std::string_view key, std::string reason,
                                  const Requirement& must) {
        throw BuildRecordError(std::string(key), std::move(reason), must);
    }

  private:
    // JSON text cannot spell infinity or NaN, but a record handed over as a JSON value may contain
    // them. NaN has to stop here, because it compares false with both bounds and would pass the
    // range tests of the callers.
    double finite(std::string_view key, const Json& value, const Requirement& must) const {
        const double number = value.get<double>();
        if (!std::isfinite(number)) fail(key, "must be a finite number", must);
        return number;
    }

    // Held by reference, so the record has to outlive the checker and the pointers it hands out.
    const Json& record_;
};

// Takes the record's character, or the build's current one when the member is absent. Either goes
// through the aliases and then the catalog, so the result is an id that findCharacter() knows.
std::string characterId(const Checker& in, const GlobalState& gs) {
    const Requirement must = just(Requirement::Kind::character);
    const Json* value = in.find("character");
    std::string id = value ? in.string("character", *value, must) : gs.currentCharacter();
    if (auto alias = util::resolveAlias(characterAliases, id)) id = std::string(*alias);
    if (!CharacterManager::findCharacter(id)) {
        // Quotes the record's own spelling when there is one, not the id an alias led to, so the
        // message matches what the user finds in the record.
        Checker::fail("character",
                      value ? "names no character of the catalog: " + describe(*value)
                            : "is absent, and the build's own character " + describe(Json(id)) +
                                  " is not in the catalog",
                      must);
    }
    return id;
}

// Works like characterId(). The alias has to be resolved here, because weaponstatcontrol()
// compares ids literally: an alias left in place would match no entry and turn the passives of all
// the weapons in its table off.
std::string weaponId(const Checker& in, const GlobalState& gs) {
    const Requirement must = just(Requirement::Kind::weapon);
    const Json* value = in.find("weapon");
    std::string id = value ? in.string("weapon", *value, must) : gs.weaponSelect();
    if (auto alias = util::resolveAlias(weaponAliases, id)) id = std::string(*alias);
    if (!WeaponManager::findWeapon(id)) {
        Checker::fail("weapon",
                      value
                          ? "names no weapon of the catalog and no weapon type: " + describe(*value)
                          : "is absent, and the build's own weapon " + describe(Json(id)) +
                                " is not in the catalog",
                      must);
    }
    return id;
}

// The member must be present, though it may be an empty string. The two slots are checked
// separately, so the same set may stand in both.
std::string setName(const Checker& in, std::string_view key) {
    Requirement must = just(Requirement::Kind::artifactSet);
    std::string name = in.string(key, in.required(key), must);
    // The empty slot stands for an imported set the program does not know; the editor shows it.
    if (!name.empty() && !artifactSetFromName(name)) {
        // An unknown name is refused together with the names artifactSetsNear() finds for it, so
        // the user can be offered a correction.
        for (ArtifactSet set : artifactSetsNear(name)) must.near.emplace_back(info(set).name);
        Checker::fail(key, "names no artifact set: " + describe(Json(name)), must);
    }
    return name;
}

ArtifactAttr mainAttribute(const Checker& in, ArtifactType type) {
    const std::span<const ArtifactAttr> options = info(type).mainOptions;
    // The flower and the plume have one main attribute each; their members are not read.
    if (options.size() == 1) return options.front();
    const std::string key = build_record::mainAttrKey(type);
    // The player is told the names the record writer writes; a position in the list is read too.
    Requirement must = just(Requirement::Kind::oneOf);
    for (ArtifactAttr option : options) must.oneOf.emplace_back(name(option));
    const Json& value = in.required(key);
    // Positions count from 1: with four options, 1 to 4 are accepted, and 0 and 5 are refused.
    if (value.is_number_integer()) {
        const std::int64_t position = in.integer(key, value, must);
        const auto count = static_cast<std::int64_t>(options.size());
        if (position < 1 || position > count) {
            Checker::fail(key,
                          "must be from 1 to " + std::to_string(count) + ", found " +
                              std::to_string(position),
                          must);
        }
        // Position 1 is element 0. The test above keeps the index inside the list.
        return options[static_cast<std::size_t>(position - 1)];
    }
    if (value.is_string()) {
        if (auto attr = enumFromName<ArtifactAttr>(value.get_ref<const std::string&>())) {
            return *attr;
        }
        Checker::fail(key, "names no artifact attribute: " + describe(value), must);
    }
    Checker::fail(key,
                  "must be a position in the piece's main attribute list or an attribute "
                  "name, found " +
                      describe(value),
                  must);
}

// Reads one piece member by member and stops at the first fault. The value of a sub-stat is
// required and checked even when its switch is off, because apply() stores it in both cases.
Piece piece(const Checker& in, ArtifactType type) {
    Piece piece;
    const std::string starKey = build_record::starKey(type);
    const std::string levelKey = build_record::levelKey(type);
    piece.star = in.integerOneOf(starKey, in.required(starKey), kMainStatStars);
    piece.level = in.integerOneOf(levelKey, in.required(levelKey), kMainStatLevels);
    piece.mainAttr = mainAttribute(in, type);
    const auto& attrs = build_record::subStatAttrs();
    for (std::size_t j = 0; j < attrs.size(); ++j) {
        const std::string onKey = build_record::subStatOnKey(type, attrs[j]);
        const std::string valueKey = build_record::subStatValueKey(type, attrs[j]);
        piece.on[j] = in.boolean(onKey, in.required(onKey));
        const Json& member = in.required(valueKey);
        const double most = build_record::highestSubStatValue(attrs[j]);
        // The limit is written through Json to get its shortest form: 46.6 stays "46.6", where
        // std::to_string would give "46.600000".
        const Requirement must = rangeOf("0", Json(most).dump());
        const double value = in.number(valueKey, member, must);
        if (value < 0 || value > most) {
            Checker::fail(valueKey,
                          "must be from 0 to " + Json(most).dump() + ", found " + describe(member),
                          must);
        }
        piece.value[j] = value + 0.0;  // -0.0 is stored as 0.0
    }
    return piece;
}

// The type of the variable behind the field decides how the member is read. The result holds
// exactly that type, which store() relies on when it takes the value out again.
BuffValue buffValue(const Checker& in, const VariableField& field, const Json& value) {
    return std::visit(
        [&](auto member) -> BuffValue {
            using Field = std::remove_cvref_t<decltype(std::declval<Variables>().*member)>;
            if constexpr (std::is_same_v<Field, bool>) {
                return in.boolean(field.name, value);
            } else if constexpr (std::is_same_v<Field, std::int64_t>) {
                const IntRange& range = buffRange(field.name);
                // The limits depend on the field: "manualCRpercent" accepts 0 to 99, while
                // "manualatkpercent" accepts 0 to 999.
                return in.integerIn(field.name, value, range.low, range.high);
            } else {
                // The multiplier fields take digits and one point only, at most 99999.99: a
                // larger multiplier could overflow a damage value to infinity.
                const Requirement multipliers{Requirement::Kind::fraction, "0", "99999.99", {}};
                // A multiplier needs its fraction written out: 100.0 is read, 100 is refused.
                const double number = in.fractional(field.name, value, multipliers);
                if (number < 0) {
                    Checker::fail(field.name, "must not be negative, found " + describe(value),
                                  multipliers);
                }
                // The limit itself is accepted: 99999.99 passes and 100000.0 does not.
                if (number > kMaxMultiplier) {
                    Checker::fail(field.name, "must be at most 99999.99, found " + describe(value),
                                  multipliers);
                }
                return number;
            }
        },
        field.member);
}

// Reads members in a fixed order, so a record with several faults is reported by the first one in
// that order. The state is only read, for the character and weapon a record may leave out.
CheckedRecord check(const Json& record, const GlobalState& gs) {
    // Comes before the member lookups, which need an object. The error carries no member name,
    // since the record as a whole is at fault.
    if (!record.is_object()) {
        throw BuildRecordError("must be a JSON object, found " + describe(record));
    }
    const Checker in(record);
    CheckedRecord out;
    out.character = characterId(in, gs);
    out.weapon = weaponId(in, gs);
    out.level = in.integerOneOf("level", in.required("level"), build_record::kCharacterLevels);
    using build_record::kHighestTalentLevel;
    using build_record::kLowestTalentLevel;
    out.natkLv = in.integerIn("normalatklv", in.required("normalatklv"), kLowestTalentLevel,
                              kHighestTalentLevel);
    out.eskillLv =
        in.integerIn("eskilllv", in.required("eskilllv"), kLowestTalentLevel, kHighestTalentLevel);
    out.eburstLv =
        in.integerIn("eburstlv", in.required("eburstlv"), kLowestTalentLevel, kHighestTalentLevel);
    out.cons = in.integerIn("Constellation", in.required("Constellation"), 0,
                            build_record::kHighestConstellation);
    out.weaponLv =
        in.integerOneOf("weaponlv", in.required("weaponlv"), build_record::kWeaponLevels);
    out.weaponRef =
        in.integerIn("weaponref", in.required("weaponref"), 1, build_record::kHighestRefinement);
    out.setA = setName(in, "artifactAselect");
    out.setB = setName(in, "artifactBselect");
    // The numeric value of the type picks the slot, and apply() reads the pieces back the same
    // way.
    for (ArtifactType type : allArtifactTypes()) {
        out.pieces[static_cast<std::size_t>(type)] = piece(in, type);
    }

    const Json* enemyLevel = in.find("enemylv");
    out.enemyLevel = enemyLevel ? in.integerIn("enemylv", *enemyLevel, 1, 100) : 80;
    // The enemy types are numbered without gaps.
    const Requirement enemyTypes =
        rangeOf(std::to_string(enemyTable().front().key), std::to_string(enemyTable().back().key));
    const Json* enemyType = in.find("enemytype");
    // Read as a plain integer, because findEnemy() below decides which types exist.
    out.enemyType = enemyType ? in.integer("enemytype", *enemyType, enemyTypes) : 1;
    // The upper limit is tested before the cast to int. Otherwise 4294967297 could be narrowed to
    // 1 and pass as the first enemy type.
    if (out.enemyType < 1 || out.enemyType > INT_MAX ||
        !findEnemy(static_cast<int>(out.enemyType))) {
        Checker::fail("enemytype", "names no enemy type, found " + std::to_string(out.enemyType),
                      enemyTypes);
    }
    const Json* enemyDefence = in.find("enemydefinput");
    out.enemyDefence = enemyDefence ? in.integerIn("enemydefinput", *enemyDefence, 0, 100) : 0;

    // Adds an entry for absent members too. Skipping them would shift the later values onto the
    // wrong variables in apply().
    for (const VariableField* field : buffApplyOrder()) {
        const Json* value = in.find(field->name);
        out.buffs.push_back(value ? std::optional(buffValue(in, *field, *value)) : std::nullopt);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Applying a checked record

// A number as the record writes it: integers in decimal, doubles in their shortest form with
// ".0" when integral.
std::string numberText(const BuffValue& value) {
    // The number's type sets the text: the integer 120 gives "120" and the double 120.0 gives
    // "120.0", so a multiplier keeps the fraction that the record format asks for.
    return std::visit(
        [](auto number) -> std::string {
            if constexpr (std::is_same_v<decltype(number), double>) {
                return Json(number).dump();
            } else if constexpr (std::is_same_v<decltype(number), std::int64_t>) {
                return std::to_string(number);
            } else {
                // std::visit needs an answer for each alternative of the variant, booleans
                // included.
                return number ? "true" : "false";
            }
        },
        value);
}

// std::get throws when the variant holds another type than the variable. buffValue() picks its
// type from the same member pointer, so the two agree.
void store(const VariableField& field, const BuffValue& value, Variables& vars) {
    std::visit(
        [&](auto member) {
            using Field = std::remove_cvref_t<decltype(vars.*member)>;
            vars.*member = std::get<Field>(value);
        },
        field.member);
}

// Brings the text field of one input in line with the stored value. Inputs without an entry in
// buildInputFields() match nothing and are passed over, and a field whose member is absent keeps
// its text, apart from the EM field.
void writeTextField(std::string_view name, const std::optional<BuffValue>& value,
                    const Variables& vars, BuildInputs& inputs) {
    for (const BuildInputField& field : buildInputFields()) {
        if (field.name != name) continue;
        if (value) {
            (inputs.*field.controller).setText(numberText(*value));
        } else if (name == "manualEM") {
            // The EM field is rewritten from its variable even when the record leaves it out.
            (inputs.*field.controller).setText(std::to_string(vars.manualEM));
        }
        return;
    }
}

// Expects a record that check() has produced. The order matters: switches are derived after the
// selection they depend on, and the calculation runs once the buffs are in place.
void apply(const CheckedRecord& record, GlobalState& gs, Variables& vars, BuildInputs& inputs) {
    // The character is held both in vars and in the state, so the two are written together.
    vars.currentcharacter = record.character;
    gs.setCurrentCharacter(record.character);
    // The theme hook may be unset, in which case this step is skipped. The id has passed the
    // catalog check, so the lookup has an entry to find.
    if (inputs.switchTheme) {
        inputs.switchTheme(CharacterManager::getCharacter(record.character)->order);
    }
    // At this point just the character and theme have moved on; level, weapon and artifacts are
    // still those of the previous build.
    inputs.recordSteps.notifyListeners();

    gs.setLevel(record.level);
    gs.setNatkLv(record.natkLv);
    gs.setEskillLv(record.eskillLv);
    gs.setEburstLv(record.eburstLv);
    gs.setCons(record.cons);

    gs.setWeaponSelect(record.weapon);
    // Reads the weapon back from the state, so it must follow the selection. For "11511" it turns
    // khajOn on, sets khajstack to 3 and clears the flags listed for other weapons.
    buildcalc::weaponstatcontrol(gs.weaponSelect(), vars);
    gs.setWeaponLv(record.weaponLv);
    gs.setWeaponRef(record.weaponRef);

    gs.setArtifactSetA(record.setA);
    gs.setArtifactSetB(record.setB);
    // Like the weapon switches, these are worked out from the state, so both sets have to be
    // stored first.
    helper::artifactstatcontrol("A", gs.artifactSetA(), vars);
    helper::artifactstatcontrol("B", gs.artifactSetB(), vars);

    const auto& attrs = build_record::subStatAttrs();
    for (ArtifactType type : allArtifactTypes()) {
        const Piece& piece = record.pieces[static_cast<std::size_t>(type)];
        gs.setArtifactStar(type, piece.star);
        gs.setArtifactLevel(type, piece.level);
        gs.setArtifactMainAttr(type, piece.mainAttr);
        for (std::size_t j = 0; j < attrs.size(); ++j) {
            // Switch and value are stored independently, so an attribute that is off still has its
            // number when it is turned on later.
            gs.setArtifactAttrOn(type, attrs[j], piece.on[j]);
            gs.setArtifactAttrValue(type, attrs[j], piece.value[j]);
        }
    }

    gs.setEnemyLevel(record.enemyLevel);
    gs.setEnemyType(record.enemyType);
    gs.setEnemyDefence(record.enemyDefence);

    // Stored without notifying: only the final pass below sees the record's buffs.
    const auto& order = buffApplyOrder();
    // Entry i of buffs belongs to entry i of the order, as check() filled them.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const VariableField& field = *order[i];
        const std::optional<BuffValue>& value = record.buffs[i];
        // The variable is written before its text field, because the EM field may be filled from
        // the variable. An absent member leaves the variable as it was.
        if (value) store(field, *value, vars);
        if (field.name == "bennetbasicatk") {
            logging::logger().info(value ? numberText(*value) : std::string("null"));
        }
        writeTextField(field.name, value, vars, inputs);
    }

    // The buffs were written straight into vars, which tells no listener, so the pass is called by
    // hand. It comes before the notifications so that listeners find results that include the
    // buffs.
    buildcalc::buildcalc(gs, vars);
    inputs.recordSteps.notifyListeners();
    gs.replaced().notifyListeners();
}

}  // namespace

// Runs the same check as applying and drops the result, so a record that passes here is accepted
// by applyBuildRecord() as long as record and state stay the same.
void checkBuildRecord(const nlohmann::json& record, const GlobalState& gs) {
    check(record, gs);
}

// The check finishes before apply() is entered, so an error leaves the state, the variables and
// the text fields untouched.
void applyBuildRecord(const nlohmann::json& record, GlobalState& gs, Variables& vars,
                      BuildInputs& inputs) {
    apply(check(record, gs), gs, vars, inputs);
}

// Adds the parsing step: malformed text raises BuildRecordFormatError, while a readable record
// with a wrong member raises BuildRecordError. Both happen before the build changes.
void applyBuildRecordText(std::string_view text, GlobalState& gs, Variables& vars,
                          BuildInputs& inputs) {
    applyBuildRecord(parseBuildRecord(text), gs, vars, inputs);
}
