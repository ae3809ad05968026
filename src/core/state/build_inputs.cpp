/*
 * Pairs each field name with a pointer to a member instead of a controller. A caller walks the
 * span and applies a row's pointer to its own BuildInputs, so one table serves any instance. The
 * texts stay in that object.
 */
#include "core/state/build_inputs.h"

#include <array>

namespace {

// The written size must change with the rows: one row too many fails to compile, but one too few
// leaves a last entry with an empty name and a null member pointer.
constexpr std::array<BuildInputField, 23> kFields{{
    {"bennetbasicatk", &BuildInputs::bennetbasicatkController},
    {"kujobasicatk", &BuildInputs::kujobasicatkController},
    {"kazuhaem", &BuildInputs::kazuhaemController},
    {"baizhuhp", &BuildInputs::baizhuhpController},
    {"shenheatk", &BuildInputs::shenheatkController},
    {"yunjindef", &BuildInputs::yunjindefController},
    {"faruzanbasicatk", &BuildInputs::faruzanbasicatkController},
    {"manualatk", &BuildInputs::manualatkController},
    {"manualbasicatk", &BuildInputs::manualbasicatkController},
    {"manualatkpercent", &BuildInputs::manualatkpercentController},
    {"manualhppercent", &BuildInputs::manualhppercentController},
    {"manualdefpercent", &BuildInputs::manualdefpercentController},
    {"manualERpercent", &BuildInputs::manualERpercentController},
    {"manualCRpercent", &BuildInputs::manualCRpercentController},
    {"manualCDpercent", &BuildInputs::manualCDpercentController},
    {"manualEM", &BuildInputs::manualEMController},
    {"manualDMGpercent", &BuildInputs::manualDMGpercentController},
    {"manualresdebuff", &BuildInputs::manualresdebuffController},
    {"manualnormalatk", &BuildInputs::manualnormalatkController},
    {"manualchargedatk", &BuildInputs::manualchargedatkController},
    {"manualplungeatk", &BuildInputs::manualplungeatkController},
    {"manualelementalskill", &BuildInputs::manualelementalskillController},
    {"manualelementalburst", &BuildInputs::manualelementalburstController},
}};

}  // namespace

// The array has static storage, so the span may be kept for the whole run.
std::span<const BuildInputField> buildInputFields() {
    return kFields;
}
