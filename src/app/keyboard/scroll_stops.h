// Scroll areas as Tab stops: only where the keyboard needs one to scroll what it shows.
#pragma once

class QScrollArea;

namespace scroll_stops {

// From then on, every scroll area (QScrollArea) of the program is a Tab stop, and takes the focus
// from a click, exactly while its content scrolls further than the Tab stops inside it bring into
// view as the focus walks them (with none inside, as far as it scrolls at all): the arrows, Page
// Up and Page Down then scroll it, the only way the keyboard can. Any other would be a stop that
// does nothing, its ring around a whole column. So is a text view whose text the keys can only
// scroll (read-only, with no selecting by keyboard and no link to follow): a stop exactly while
// its text scrolls.
void installEverywhere();
// Marks `area` as one whose whole content Tab reaches through the stops it makes as the focus
// comes near them, however little of it is made: the rule leaves its focus policy to it.
void reachedByTab(QScrollArea* area);
// Ends what installEverywhere began; the scroll areas keep the focus policies they have.
void removeEverywhere();
// Whether installEverywhere's rule is in place.
bool installed();

}  // namespace scroll_stops
