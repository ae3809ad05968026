// The single instance of the build values and the registries that name its input groups.
#include "core/state/variables.h"

#include <iterator>

// Starts with the default member values written in the struct. The registries below hold member
// pointers, not addresses inside this object, so they are usable even before it is constructed;
// code that runs during another source file's static initialization must not count on its strings
// being ready.
Variables variables;

namespace {

// Stringizing the field keeps a registry name and its member pointer from drifting apart.
#define SULDANE_INPUT(field) (VariableField{#field, &Variables::field})

// The field's type picks the alternative of the member variant: vsetOn gives a bool pointer,
// bennetbasicatk a 64-bit integer pointer, manualnormalatk a double pointer. The 87 entries are 51
// switches, 31 integers and 5 doubles. Since the name is the field's spelling, renaming a field
// also renames its key in the build record, and moving a line changes the record's member order.
constexpr VariableField kTeamAndManualInputs[] = {
    SULDANE_INPUT(vsetOn),
    SULDANE_INPUT(pyro2On),
    SULDANE_INPUT(hydro2On),
    SULDANE_INPUT(tena4pOn),
    SULDANE_INPUT(nob4pOn),
    SULDANE_INPUT(cryo2On),
    SULDANE_INPUT(geo2On),
    SULDANE_INPUT(dendro2On),
    SULDANE_INPUT(dendro2p1On),
    SULDANE_INPUT(dendro2p2On),
    SULDANE_INPUT(deepwood4On),
    SULDANE_INPUT(zhonglieOn),
    SULDANE_INPUT(dragonslayerOn),
    SULDANE_INPUT(bennetbasicatk),
    SULDANE_INPUT(kujobasicatk),
    SULDANE_INPUT(bennetqlv),
    SULDANE_INPUT(kujoelv),
    SULDANE_INPUT(bennetqOn),
    SULDANE_INPUT(bennetc1On),
    SULDANE_INPUT(kujoeOn),
    SULDANE_INPUT(kazuhatOn),
    SULDANE_INPUT(kazuhaem),
    SULDANE_INPUT(allthingsareoftheearthOn),
    SULDANE_INPUT(baizhuhp),
    SULDANE_INPUT(superconductOn),
    SULDANE_INPUT(raideneOn),
    SULDANE_INPUT(raidenelv),
    SULDANE_INPUT(goroue1On),
    SULDANE_INPUT(goroue3On),
    SULDANE_INPUT(goroutalentOn),
    SULDANE_INPUT(gorouelv),
    SULDANE_INPUT(shenheepressOn),
    SULDANE_INPUT(shenheeholdOn),
    SULDANE_INPUT(shenheqOn),
    SULDANE_INPUT(shenheatk),
    SULDANE_INPUT(shenheelv),
    SULDANE_INPUT(shenheqlv),
    SULDANE_INPUT(yunjinqOn),
    SULDANE_INPUT(yunjinqlv),
    SULDANE_INPUT(yunjindef),
    SULDANE_INPUT(yunjinpartynum),
    SULDANE_INPUT(yunjinc2On),
    SULDANE_INPUT(monaqlv),
    SULDANE_INPUT(monaqOn),
    SULDANE_INPUT(elegyfortheendbuffOn),
    SULDANE_INPUT(freedomswornbuffOn),
    SULDANE_INPUT(elegyfortheendref),
    SULDANE_INPUT(freedomswornref),
    SULDANE_INPUT(faruzanqlv),
    SULDANE_INPUT(faruzanqOn),
    SULDANE_INPUT(faruzantalentOn),
    SULDANE_INPUT(faruzanbasicatk),
    SULDANE_INPUT(faruzanc6On),
    SULDANE_INPUT(gorouc6On),
    SULDANE_INPUT(kujouc6On),
    SULDANE_INPUT(mikascount),
    SULDANE_INPUT(mikasOn),
    SULDANE_INPUT(mikac6On),
    SULDANE_INPUT(nahidaconstellation2On1),
    SULDANE_INPUT(nahidaconstellation2On2),
    SULDANE_INPUT(manualatkOn),
    SULDANE_INPUT(manualatk),
    SULDANE_INPUT(manualbasicatkOn),
    SULDANE_INPUT(manualbasicatk),
    SULDANE_INPUT(manualatkpercentOn),
    SULDANE_INPUT(manualatkpercent),
    SULDANE_INPUT(manualCRpercentOn),
    SULDANE_INPUT(manualCRpercent),
    SULDANE_INPUT(manualCDpercentOn),
    SULDANE_INPUT(manualCDpercent),
    SULDANE_INPUT(manualEMOn),
    SULDANE_INPUT(manualEM),
    SULDANE_INPUT(manualDMGpercentOn),
    SULDANE_INPUT(manualDMGpercent),
    SULDANE_INPUT(manualresdebuffOn),
    SULDANE_INPUT(manualresdebuff),
    SULDANE_INPUT(manualhppercentOn),
    SULDANE_INPUT(manualhppercent),
    SULDANE_INPUT(manualdefpercentOn),
    SULDANE_INPUT(manualdefpercent),
    SULDANE_INPUT(manualERpercentOn),
    SULDANE_INPUT(manualERpercent),
    SULDANE_INPUT(manualnormalatk),
    SULDANE_INPUT(manualchargedatk),
    SULDANE_INPUT(manualplungeatk),
    SULDANE_INPUT(manualelementalskill),
    SULDANE_INPUT(manualelementalburst),
};
// A forgotten or extra entry stops the build here. Only the number is checked: dropping one entry
// while listing another twice still gives 87, so uniqueness and order have to be kept by hand.
static_assert(std::size(kTeamAndManualInputs) == 87);

#undef SULDANE_INPUT

// Both texts are string literals, so the string views in the entry stay valid for the whole run.
// The member must be a bool; naming a number such as bennetqlv does not compile.
#define SULDANE_SWITCH(field, exceptFor) (BuffSwitch{#field, &Variables::field, exceptFor})

// Holds the bool fields of the list above except superconductOn, which is stored in the record but
// does not count as an active buff. An empty third value means the switch counts for every
// character. With raideneOn set, it counts while currentcharacter is "10000037" but not while it
// is "10000052".
constexpr BuffSwitch kAnyBuffSwitches[] = {
    SULDANE_SWITCH(vsetOn, ""),
    SULDANE_SWITCH(pyro2On, ""),
    SULDANE_SWITCH(hydro2On, ""),
    SULDANE_SWITCH(tena4pOn, ""),
    SULDANE_SWITCH(nob4pOn, ""),
    SULDANE_SWITCH(cryo2On, ""),
    SULDANE_SWITCH(geo2On, ""),
    SULDANE_SWITCH(dendro2On, ""),
    SULDANE_SWITCH(dendro2p1On, ""),
    SULDANE_SWITCH(dendro2p2On, ""),
    SULDANE_SWITCH(deepwood4On, ""),
    SULDANE_SWITCH(zhonglieOn, ""),
    SULDANE_SWITCH(dragonslayerOn, ""),
    SULDANE_SWITCH(nahidaconstellation2On1, ""),
    SULDANE_SWITCH(nahidaconstellation2On2, ""),
    SULDANE_SWITCH(bennetqOn, ""),
    SULDANE_SWITCH(bennetc1On, ""),
    SULDANE_SWITCH(kujoeOn, ""),
    SULDANE_SWITCH(kujouc6On, ""),
    SULDANE_SWITCH(kazuhatOn, ""),
    SULDANE_SWITCH(monaqOn, ""),
    SULDANE_SWITCH(allthingsareoftheearthOn, "10000082"),
    SULDANE_SWITCH(raideneOn, "10000052"),
    SULDANE_SWITCH(goroue1On, ""),
    SULDANE_SWITCH(goroue3On, ""),
    SULDANE_SWITCH(goroutalentOn, ""),
    SULDANE_SWITCH(gorouc6On, ""),
    SULDANE_SWITCH(yunjinqOn, ""),
    SULDANE_SWITCH(yunjinc2On, ""),
    SULDANE_SWITCH(shenheepressOn, ""),
    SULDANE_SWITCH(shenheeholdOn, ""),
    SULDANE_SWITCH(shenheqOn, ""),
    SULDANE_SWITCH(faruzanqOn, ""),
    SULDANE_SWITCH(faruzantalentOn, ""),
    SULDANE_SWITCH(faruzanc6On, ""),
    SULDANE_SWITCH(mikasOn, ""),
    SULDANE_SWITCH(mikac6On, ""),
    SULDANE_SWITCH(elegyfortheendbuffOn, ""),
    SULDANE_SWITCH(freedomswornbuffOn, ""),
    SULDANE_SWITCH(manualatkOn, ""),
    SULDANE_SWITCH(manualCRpercentOn, ""),
    SULDANE_SWITCH(manualatkpercentOn, ""),
    SULDANE_SWITCH(manualCDpercentOn, ""),
    SULDANE_SWITCH(manualEMOn, ""),
    SULDANE_SWITCH(manualDMGpercentOn, ""),
    SULDANE_SWITCH(manualresdebuffOn, ""),
    SULDANE_SWITCH(manualbasicatkOn, ""),
    SULDANE_SWITCH(manualhppercentOn, ""),
    SULDANE_SWITCH(manualdefpercentOn, ""),
    SULDANE_SWITCH(manualERpercentOn, ""),
};
// 51 switches in the first list less superconductOn leaves 50. A new team or manual switch that
// should count needs an entry in both lists and both numbers raised.
static_assert(std::size(kAnyBuffSwitches) == 50);

#undef SULDANE_SWITCH

}  // namespace

// Returns a read-only view of the static array, so nothing is copied and the span never dangles.
// An entry carries no value: a caller visits the variant and applies the member pointer to a
// Variables object.
std::span<const VariableField> teamAndManualInputs() {
    return kTeamAndManualInputs;
}

// Same lifetime as the view above, but the member is a plain bool pointer, so it is read directly,
// without a visit.
std::span<const BuffSwitch> anyBuffSwitches() {
    return kAnyBuffSwitches;
}
