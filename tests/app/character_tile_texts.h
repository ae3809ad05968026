// What the Character tile shows, read off its widgets, and the same read off a tile built afresh,
// for tests that check the tile follows the language however the switches were ordered.
#pragma once

#include <QLabel>
#include <QStringList>

#include "app/panels/buff_panel/block_widget.h"
#include "app/panels/buff_panel/control_widget.h"
#include "app/panels/character_buff.h"
#include "app/widgets/chip.h"
#include "app/widgets/expansion_tile.h"
#include "core/program.h"

namespace shell_test {

// Every text the tile shows, top to bottom: its title, then each shown control's caption and
// chips with their tool tips.
inline QStringList characterTileTexts(const CharacterBuff& buffs) {
    QStringList texts{buffs.tile()->title()};
    for (buff_panel_widgets::BlockWidget* block : buffs.shownBlockWidgets()) {
        for (buff_panel_widgets::ControlWidget* control : block->controls()) {
            if (!control->isVisibleTo(block)) continue;
            if (control->caption() != nullptr) texts << control->caption()->text();
            for (const Chip* chip : control->chips()) texts << chip->text() << chip->toolTip();
        }
    }
    return texts;
}

// The texts of a tile built now on the program's build, in the current language.
inline QStringList freshCharacterTileTexts() {
    CharacterBuff fresh(program::state(), nullptr);
    fresh.rebuildNow();
    return characterTileTexts(fresh);
}

}  // namespace shell_test
