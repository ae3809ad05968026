// The decisions of the main frame: the columns of its panel grid with their spans, the panel
// height, the text of the version box and what a completed swipe pattern switches on.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout/responsive_grid.h"

namespace main_frame {

// The grid's columns in their order.
enum class Column { characterBasic, weaponArtifact, attribute, skillDamage, footer };
inline constexpr std::array<Column, 5> kColumns{Column::characterBasic, Column::weaponArtifact,
                                                Column::attribute, Column::skillDamage,
                                                Column::footer};

// The span of each column of kColumns, in that order: the four panels share a row from 1200 on,
// pair up from 992 on and stand alone below; the footer always takes a full row.
const std::vector<layout::GridSpans>& columnSpans();

// The height H of the full-height panels: the window's height less 200, but never under 800.
double panelHeight(double windowHeight);

// Whether the panels of the grid (and the weapon-and-artifact column) are held to H; at 1200 and
// below each takes its content's height.
bool boundToPanelHeight(double windowWidth);

// "ver " + the current character's name in the current language + the program's version.
std::string versionBoxText(std::string_view characterName);

// Switches the unreleased-content mode on (it is never switched off during a run) and logs the
// new value as "spoilermode:true".
void switchOnSpoilerMode();

}  // namespace main_frame
