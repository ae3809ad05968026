// The text of the build's number fields that build records carry: the options panel's manual
// adjustments and custom multipliers, and the team buffs of the supporting characters. The build
// owns them beside GlobalState and the variables, so a record can be applied, restored or reset
// whether or not a panel shows them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/state/change_notifier.h"
#include "core/state/text_controller.h"

class BuildInputs {
  public:
    BuildInputs() = default;
    BuildInputs(const BuildInputs&) = delete;
    BuildInputs& operator=(const BuildInputs&) = delete;

    // Manual adjustments, in the order the options panel shows them.
    TextController manualatkController{"0"};
    TextController manualbasicatkController{"0"};
    TextController manualatkpercentController{"0"};
    TextController manualhppercentController{"0"};
    TextController manualdefpercentController{"0"};
    TextController manualERpercentController{"0"};
    TextController manualCRpercentController{"0"};
    TextController manualCDpercentController{"0"};
    TextController manualEMController{"0"};
    TextController manualDMGpercentController{"0"};
    TextController manualresdebuffController{"0"};
    // The custom character's talent multipliers in percent.
    TextController manualnormalatkController{"100"};
    TextController manualchargedatkController{"200"};
    TextController manualplungeatkController{"200"};
    TextController manualelementalskillController{"300"};
    TextController manualelementalburstController{"500"};
    // The number fields of the supporting characters.
    TextController bennetbasicatkController{"500"};
    TextController kujobasicatkController{"869"};
    TextController kazuhaemController{"800"};
    TextController baizhuhpController{"50000"};
    TextController shenheatkController{"2700"};
    TextController yunjindefController{"2000"};
    TextController faruzanbasicatkController{"761"};

    // Told twice while a record is applied, after its character switch and after its final
    // calculation pass: the points where the options panel marks itself for a rebuild.
    ChangeNotifier recordSteps;
    // Switches the program's theme to the character theme numbered `themeNumber` (a character's
    // order) when a record switches character; empty where no window shows a theme.
    std::function<void(std::int64_t themeNumber)> switchTheme;
};

// A text field of the build under the name of the record member it shows.
struct BuildInputField {
    std::string_view name;
    TextController BuildInputs::*controller;
};

// The 23 text fields: the team panel's seven, then the options panel's sixteen in field order.
std::span<const BuildInputField> buildInputFields();
