// Registered buffs: records read from the buff list asset at start-up, each belonging to one
// character, which the build switches on and off by id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/util/enum_table.h"

// Where a registered buff comes from.
enum class BuffSource { weapon, artifact, selfTalent, selfConstellation, otherCharacter, custom };

struct BuffSourceInfo {
    BuffSource value;
    std::string_view name;
};

inline constexpr std::array<BuffSourceInfo, 6> kBuffSourceInfos{{
    {BuffSource::weapon, "weapon"},
    {BuffSource::artifact, "artifact"},
    {BuffSource::selfTalent, "selfTalent"},
    {BuffSource::selfConstellation, "selfConstellation"},
    {BuffSource::otherCharacter, "otherCharacter"},
    {BuffSource::custom, "custom"},
}};

template <>
struct EnumTable<BuffSource> {
    static constexpr std::string_view typeName = "BuffSource";
    static constexpr const auto& rows = kBuffSourceInfos;
};
static_assert(enum_table::inDeclarationOrder(kBuffSourceInfos));

// Every buff source in declaration order.
constexpr const auto& allBuffSources() {
    return enumValues<BuffSource>;
}

// The source named exactly `text`; custom when none is.
BuffSource buffSourceFromName(std::string_view text);

// How a registered buff is shown.
enum class BuffDisplay { none, staticFilterChip };

struct BuffDisplayInfo {
    BuffDisplay value;
    std::string_view name;
    // Keys a buff of this kind must carry in its display parameters.
    std::span<const std::string_view> requiredParams;
};

namespace buff_detail {
inline constexpr std::array<std::string_view, 1> kChipParams{"message"};
}

inline constexpr std::array<BuffDisplayInfo, 2> kBuffDisplayInfos{{
    {BuffDisplay::none, "none", {}},
    {BuffDisplay::staticFilterChip, "staticFilterChip", buff_detail::kChipParams},
}};

template <>
struct EnumTable<BuffDisplay> {
    static constexpr std::string_view typeName = "BuffDisplay";
    static constexpr const auto& rows = kBuffDisplayInfos;
};
static_assert(enum_table::inDeclarationOrder(kBuffDisplayInfos));

// Every display kind in declaration order.
constexpr const auto& allBuffDisplays() {
    return enumValues<BuffDisplay>;
}

// The display kind named exactly `text`; none when none is.
BuffDisplay buffDisplayFromName(std::string_view text);

// One registered buff. Identity is the id alone: two buffs with the same id are the same buff to
// the build's set of active buffs, whatever their other fields say.
class Buff {
  public:
    // A buff with that id and every other field at its initial value.
    explicit Buff(std::string id) : id(std::move(id)) {}

    std::string id;
    std::string belongTo;  // the id of the character the buff belongs to
    BuffSource source = BuffSource::custom;
    BuffDisplay display = BuffDisplay::none;
    // A staticFilterChip buff carries the translation key of its chip text under "message".
    nlohmann::ordered_json displayParams = nlohmann::ordered_json::object();
    std::int64_t order = 0;  // position among the buffs of its character, ascending

    // Equal ids, nothing else.
    bool operator==(const Buff& other) const { return id == other.id; }

    // The log form: id, belongTo, source name, display name, [required keys], {params}, order,
    // joined by ", " ("40001, , custom, none, [], {}, 0" for a fresh buff).
    std::string toString() const;
};

// Writes the log form of the buff.
std::ostream& operator<<(std::ostream& out, const Buff& buff);

template <>
struct std::hash<Buff> {
    // Derived from the id alone, so equal buffs hash alike.
    std::size_t operator()(const Buff& buff) const noexcept {
        return 629 + std::hash<std::string>{}(buff.id);
    }
};

// A buff list that does not have the required shape: a top level that is no object, no "data"
// list, an entry that is no object, or an entry key that is missing or of the wrong kind.
class BuffListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The process-wide registry of buffs, filled once from "assets/bufflist.json" at start-up and
// then only read. It keeps the order of the buff list.
class BuffPool {
  public:
    BuffPool() = delete;

    // Reads the buff list and registers its entries in order. A list that cannot be read or
    // decoded or has the wrong shape throws (AssetNotFound, nlohmann::json::parse_error,
    // BuffListError); the entries before the failing one stay registered.
    static void init();

    // The registered selfConstellation buffs of the character `id`, by ascending order; buffs of
    // equal order keep their list order. The pointers are the pool's own buffs and stay valid for
    // the rest of the run.
    static std::vector<const Buff*> getSelfConstellationBuff(std::string_view id);

    // Adds the buff unless it is invalid or its id is already registered; a dropped buff is
    // logged at error level, an added one at debug level.
    static void registerBuff(Buff buff);

    // Whether the buff's display parameters have every key its display kind requires.
    static bool isValid(const Buff& buff);

    // Every registered buff in registration order.
    static std::vector<const Buff*> all();

    // Empties the pool so each test starts from nothing; pointers handed out before are invalid.
    static void resetForTests();
};
