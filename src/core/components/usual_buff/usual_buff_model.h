// The Usual Buffs tile of the options panel: elemental resonance, the team-wide effects and the
// rows of eleven supporting characters with their numbers and talent levels, and three weapon
// buffs of teammates. All 60 variables are keys of the build record; the seven number fields show
// the build's own texts, so a record fills them whether or not the tile is built.
#pragma once

#include <string_view>

#include "core/components/buff_panel/option_control.h"

class BuildInputs;

namespace usual_buff {

// The tile's title (a translation key); the tile starts collapsed.
inline constexpr std::string_view kTileTitle = "Usual Buffs";

// The tile's body in screen order: three headings, the resonance and team chips, the supporting
// characters' rows with gaps 10 high between them (a hidden row leaves its neighbours' gaps),
// and the weapon buffs. The fields' texts are those of `inputs`, which must outlive the block.
buff_panel::Block usualBuffBlock(BuildInputs& inputs);

}  // namespace usual_buff
