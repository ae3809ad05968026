/*
 * Flattens a whole build into one JSON object and spells the key names of the per-piece members.
 * exportdata reads the game state first, then the variables, then the artifact pieces, taking each
 * piece's keys from the functions above it. The ordered JSON type keeps members in the order they
 * are first assigned, so moving an assignment changes the record's text.
 */
#include "core/record/record_writer.h"

#include <cstdint>
#include <string>
#include <variant>

#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace build_record {

namespace {

char pieceLetter(ArtifactType type) {
    return info(type).name.front();
}

std::string pieceNumber(ArtifactType type) {
    return std::to_string(info(type).pieceNo);
}

}  // namespace

std::string starKey(ArtifactType type) {
    // The letter becomes a string first, because a char plus a literal would be pointer arithmetic
    // instead of joined text.
    return std::string(1, pieceLetter(type)) + "star";
}

std::string levelKey(ArtifactType type) {
    return std::string(1, pieceLetter(type)) + "lv";
}

std::string mainAttrKey(ArtifactType type) {
    return "artifact" + pieceNumber(type) + "mainstatcat";
}

std::string subStatValueKey(ArtifactType type, ArtifactAttr attr) {
    return "stat" + pieceNumber(type) + std::string(info(attr).buildKey);
}

std::string subStatOnKey(ArtifactType type, ArtifactAttr attr) {
    return subStatValueKey(type, attr) + "On";
}

// Filters the attribute table once, on the first call, and hands out the same array afterwards.
// Exactly ten attributes must have a build key: at() throws on an eleventh, and fewer would leave
// value-initialised entries in the last slots.
const std::array<ArtifactAttr, 10>& subStatAttrs() {
    static const std::array<ArtifactAttr, 10> attrs = [] {
        std::array<ArtifactAttr, 10> found{};
        std::size_t count = 0;
        for (ArtifactAttr attr : allArtifactAttrs()) {
            if (!info(attr).buildKey.empty()) found.at(count++) = attr;
        }
        return found;
    }();
    return attrs;
}

}  // namespace build_record

namespace helper {

nlohmann::ordered_json exportdata(const GlobalState& gs, const Variables& vars) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["character"] = gs.currentCharacter();
    record["level"] = gs.level();
    record["normalatklv"] = gs.natkLv();
    record["eskilllv"] = gs.eskillLv();
    record["eburstlv"] = gs.eburstLv();
    record["Constellation"] = gs.cons();
    record["weapon"] = gs.weaponSelect();
    record["weaponlv"] = gs.weaponLv();
    record["weaponref"] = gs.weaponRef();
    record["artifactAselect"] = gs.artifactSetA();
    record["artifactBselect"] = gs.artifactSetB();
    record["enemylv"] = gs.enemyLevel();
    record["enemydefinput"] = gs.enemyDefence();
    record["enemytype"] = gs.enemyType();

    // Each variable keeps its own kind: the multipliers stay doubles even when integral.
    for (const VariableField& field : teamAndManualInputs()) {
        std::visit([&](auto member) { record[std::string(field.name)] = vars.*member; },
                   field.member);
    }

    for (ArtifactType type : allArtifactTypes()) {
        const ArtifactAttribute& piece = gs.getArtifactAttribute(type);
        record[build_record::starKey(type)] = static_cast<std::int64_t>(piece.star);
        record[build_record::levelKey(type)] = static_cast<std::int64_t>(piece.level);
        record[build_record::mainAttrKey(type)] = std::string(name(piece.mainAttr));
        // Flag and value are both written even when the sub-stat is off, so the member count does
        // not vary with the build: a piece gives 3 + 2 * 10 = 23 members, five pieces 115.
        for (ArtifactAttr attr : build_record::subStatAttrs()) {
            record[build_record::subStatOnKey(type, attr)] = piece.isAttrOn(attr);
            record[build_record::subStatValueKey(type, attr)] = piece.getAttrValue(attr);
        }
    }
    return record;
}

}  // namespace helper
