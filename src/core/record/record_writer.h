// The build record: the JSON form of one whole build (character, weapon, sets, enemy, team buffs,
// manual adjustments and the five artifact pieces) that is saved, shared and pasted as text.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game/artifact.h"

class GlobalState;
struct Variables;

namespace build_record {

// The number of members of every record the writer makes.
inline constexpr std::size_t kMemberCount = 216;

// The keys of a piece's members: its letter (f, p, s, g, c) with "star" / "lv", its number N
// (1 to 5) in "artifact" + N + "mainstatcat", and "stat" + N + k (+ "On") for sub-stat k.
std::string starKey(ArtifactType type);
std::string levelKey(ArtifactType type);
std::string mainAttrKey(ArtifactType type);
std::string subStatOnKey(ArtifactType type, ArtifactAttr attr);
std::string subStatValueKey(ArtifactType type, ArtifactAttr attr);

// The ten sub-stat attributes in record order (those with a build key).
const std::array<ArtifactAttr, 10>& subStatAttrs();

}  // namespace build_record

namespace helper {

// The record of the build `gs` with the team buffs and manual adjustments of `vars`: all 216
// members in their fixed order, integers as integers and the custom multipliers and sub-stat
// values as doubles. Changes nothing; dump() of the result is the record's text.
nlohmann::ordered_json exportdata(const GlobalState& gs, const Variables& vars);

}  // namespace helper
