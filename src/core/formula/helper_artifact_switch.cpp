#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/formula/helper.h"
#include "core/game/artifact.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace helper {

namespace {

enum class FourPieceRule {
    bothSlots,
    // Also a team-panel toggle: wearing the set switches it on, nothing here switches it off.
    onlySwitchesOn,
};

// The bonus flags of one set: the 2-piece flag follows "at least one slot holds the set", the
// 4-piece flags follow "both slots hold it".
struct SetBonusFlags {
    ArtifactSet set;
    bool Variables::*twoPiece;                   // null when the set has no 2-piece flag
    std::array<bool Variables::*, 2> fourPiece;  // unused entries are null
    FourPieceRule fourPieceRule = FourPieceRule::bothSlots;
    bool Variables::*offOnEverySwitch = nullptr;  // an optional chip that starts off
};

using V = Variables;
constexpr std::array<SetBonusFlags, 29> kSetBonusFlags{{
    {ArtifactSet::blizzard, &V::blizzard2On, {&V::blizzard4cryoOn, &V::blizzard4frozenOn}},
    {ArtifactSet::troupe, &V::troupe2On, {&V::troupe4On}},
    {ArtifactSet::royal, &V::royal2On, {&V::royal4On}},
    {ArtifactSet::gladiator, &V::gladiator2On, {&V::gladiator4On}},
    {ArtifactSet::maiden, &V::maiden2On, {&V::maiden4On}},
    {ArtifactSet::thunderbird, &V::thunderbird2On, {&V::thunderbird4On}},
    {ArtifactSet::thundersoother, nullptr, {&V::thundersoother4On}},
    {ArtifactSet::reminiscenceofshime, &V::reminiscenceofshime2On, {&V::reminiscenceofshime4On}},
    {ArtifactSet::witch, &V::witch2On, {&V::witch4On}},
    {ArtifactSet::tsuba, &V::tsuba2On, {&V::tsuba4On}},
    {ArtifactSet::pale, &V::pale2On, {&V::pale4On}},
    {ArtifactSet::husk, &V::husk2On, {&V::husk4On}},
    {ArtifactSet::blood, &V::blood2On, {}},
    // The 4-piece shred is the team panel's toggle vsetOn, which a set change leaves alone.
    {ArtifactSet::viridescent, &V::viridescent2On, {}},
    {ArtifactSet::archaic, &V::archaic2On, {}},
    {ArtifactSet::tenacity, &V::tenacity2On, {&V::tenacity4On}},
    {ArtifactSet::bolide, &V::bolide2On, {&V::bolide4On}},
    {ArtifactSet::echo, &V::echo2On, {&V::echo4On}},
    {ArtifactSet::vermillion, &V::vermillion2On, {&V::vermillion4On}},
    {ArtifactSet::heartofdepth, &V::heartofdepth2On, {&V::heartofdepth4On}},
    {ArtifactSet::oceanhued, &V::oceanhued2On, {&V::oceanhued4On}},
    {ArtifactSet::glideddream, &V::glideddream2On, {&V::glideddream4On}},
    {ArtifactSet::deepwood, &V::deepwood2On, {&V::deepwood4On}, FourPieceRule::onlySwitchesOn},
    {ArtifactSet::desert, &V::desert2On, {&V::desert4On}},
    {ArtifactSet::flower, &V::flower2On, {&V::flower4On}},
    {ArtifactSet::nymph, &V::nymph2On, {&V::nymph4On}},
    {ArtifactSet::glow, &V::glow2On, {&V::glow4On}},
    {ArtifactSet::marechaussee, &V::marechaussee2On, {&V::marechaussee4On}},
    {ArtifactSet::golden,
     &V::golden2On,
     {&V::golden4On},
     FourPieceRule::bothSlots,
     &V::golden4offfieldOn},
}};

constexpr bool everySetOnce() {
    std::array<int, kArtifactSetInfos.size()> seen{};
    for (const SetBonusFlags& row : kSetBonusFlags) ++seen[static_cast<std::size_t>(row.set)];
    for (int count : seen) {
        if (count != 1) return false;
    }
    return true;
}
static_assert(kSetBonusFlags.size() == kArtifactSetInfos.size() && everySetOnce());

}  // namespace

void artifactstatcontrol(std::string_view slot, std::string_view setKey, Variables& vars) {
    if (slot == "A") {
        vars.artifactAset = setKey;
    } else if (slot == "B") {
        vars.artifactBset = setKey;
    }

    // A key that names no set (the import's empty slot) counts for none.
    const std::optional<ArtifactSet> a = artifactSetFromName(vars.artifactAset);
    const std::optional<ArtifactSet> b = artifactSetFromName(vars.artifactBset);
    for (const SetBonusFlags& row : kSetBonusFlags) {
        const int pieces = (a == row.set) + (b == row.set);
        if (row.twoPiece != nullptr) vars.*row.twoPiece = pieces >= 1;
        for (bool Variables::*flag : row.fourPiece) {
            if (flag == nullptr) continue;
            if (row.fourPieceRule == FourPieceRule::bothSlots || pieces == 2) {
                vars.*flag = pieces == 2;
            }
        }
        if (row.offOnEverySwitch != nullptr) vars.*row.offOnEverySwitch = false;
    }
}

}  // namespace helper
