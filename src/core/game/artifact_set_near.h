// The artifact sets whose names come near a name the program does not know, so that a refused
// name can be answered with the names the player most likely meant.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/game/artifact.h"

// The sets whose key or display name is near `text` (a slip of a letter or two, letters in
// another case, a key written into the display name or the other way round), nearest first and
// at most `most`; none when nothing is near.
std::vector<ArtifactSet> artifactSetsNear(std::string_view text, std::size_t most = 3);
