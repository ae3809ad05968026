// The sets offered for a set name the program does not know: the ones the player most likely
// meant, and none where nothing comes near.
#include <gtest/gtest.h>

#include <vector>

#include "core/game/artifact_set_near.h"

namespace {

TEST(ArtifactSetsNear, OffersTheSetsANameComesNearNearestFirst) {
    const struct {
        const char* given;
        std::vector<ArtifactSet> near;
    } cases[] = {
        {"witchh", {ArtifactSet::witch}},               // a letter too many
        {"blizard", {ArtifactSet::blizzard}},           // a letter left out
        {"TENACITY", {ArtifactSet::tenacity}},          // another case
        {"Crimson Witch", {ArtifactSet::witch}},        // part of the display name
        {"Gilded Dreams", {ArtifactSet::glideddream}},  // the display name, not the key
        {"husk2", {ArtifactSet::husk}},                 // a key with something after it
        {"thunder", {ArtifactSet::thunderbird, ArtifactSet::thundersoother}},
        {"nosuchset", {}},
        {"zzz", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(artifactSetsNear(c.given), c.near) << c.given;
    }
}

TEST(ArtifactSetsNear, OffersNoMoreThanAsked) {
    EXPECT_EQ(artifactSetsNear("thunder", 1), std::vector<ArtifactSet>{ArtifactSet::thunderbird});
}

}  // namespace
