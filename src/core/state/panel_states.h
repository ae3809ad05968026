// The state objects of the panels that code outside them reaches through global keys, as far as
// that code needs them. The panels derive from these.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/state/text_controller.h"

class GlobalState;

// A handle a panel carries while it is shown; it gives the panel's state, else nothing.
template <typename State>
class GlobalKey {
  public:
    // The shown panel's state, or null when the panel is not built.
    State* currentState() const { return state_; }
    // Called by the panel when it is built.
    void attach(State* state) { state_ = state; }
    // Called by the panel when it goes away; a different state keeps its place.
    void detach(State* state) {
        if (state_ == state) state_ = nullptr;
    }

  private:
    State* state_ = nullptr;
};

// States nothing reads through their key; they only identify their panels.
class MainFrameState {
  public:
    virtual ~MainFrameState() = default;
};
class SkillDamageState {
  public:
    virtual ~SkillDamageState() = default;
};
class ArtifactPanelState {
  public:
    virtual ~ArtifactPanelState() = default;
};
class WeaponPanelState {
  public:
    virtual ~WeaponPanelState() = default;
};
class AttributePanelState {
  public:
    virtual ~AttributePanelState() = default;
};
class CharacterBasicState {
  public:
    virtual ~CharacterBasicState() = default;
};

// The options panel's state: the manual adjustments and the custom character's multipliers.
class BuffPanelState {
  public:
    explicit BuffPanelState(GlobalState& state) : globalState(state) {}
    virtual ~BuffPanelState() = default;

    // Runs the change at once, then marks the panel for a rebuild; an error in the change passes
    // to the caller and the panel is not marked.
    void setState(const std::function<void()>& change) {
        change();
        markNeedsBuild();
    }

    // Runs the change, then counts one buff change on the build, which recalculates and has every
    // panel redraw; every control of the options panel ends its handler here.
    void changeBuff(const std::function<void()>& change);

    // Applies a whole build record to the build, its buff variables and the text fields of this
    // panel and of the Usual Buffs panel while that is shown; a refused record throws
    // BuildRecordError and changes nothing (components/build_record_reader.h).
    void setBuild(const nlohmann::json& record);
    // As setBuild with the record's text; text that is not JSON throws BuildRecordFormatError
    // before anything changes.
    void setBuildFromText(std::string_view text);

    // Switches the application's theme to the character theme numbered `themeNumber` (a
    // character's order). The app's options panel does so; a state without a window has no
    // theme to switch.
    virtual void switchTheme(std::int64_t themeNumber) { static_cast<void>(themeNumber); }

    GlobalState& globalState;
    // Manual adjustments, in the order the panel makes them.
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

  protected:
    // Schedules the panel's rebuild for the next frame.
    virtual void markNeedsBuild() = 0;
};

// The team buffs panel's state: the seven number fields of supporting characters.
class UsualBuffState {
  public:
    explicit UsualBuffState(GlobalState& state) : globalState(state) {}
    virtual ~UsualBuffState() = default;

    GlobalState& globalState;
    TextController bennetbasicatkController{"500"};
    TextController kujobasicatkController{"869"};
    TextController kazuhaemController{"800"};
    TextController baizhuhpController{"50000"};
    TextController shenheatkController{"2700"};
    TextController yunjindefController{"2000"};
    TextController faruzanbasicatkController{"761"};
};
