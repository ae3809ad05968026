// The state objects of the panels that code outside them reaches through global keys, as far as
// that code needs them. The panels derive from these.
#pragma once

#include <functional>

#include "core/state/text_controller.h"

class BuildInputs;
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

// The options panel's state: the build it edits and the build's text fields it shows.
class BuffPanelState {
  public:
    BuffPanelState(GlobalState& state, BuildInputs& inputs)
        : globalState(state), buildInputs(inputs) {}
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

    GlobalState& globalState;
    BuildInputs& buildInputs;

  protected:
    // Schedules the panel's rebuild for the next frame.
    virtual void markNeedsBuild() = 0;
};

// The Character tile's state: the build whose current character's own buffs it switches, and
// the text of the one field among the characters' blocks.
class CharacterBuffState {
  public:
    // The field's text starts as the stored party highest EM, the number the calculation uses.
    explicit CharacterBuffState(GlobalState& state);
    virtual ~CharacterBuffState() = default;

    // Runs the change, then counts one buff change on the build, as the options panel does.
    void changeBuff(const std::function<void()>& change);

    GlobalState& globalState;
    // The text of Nahida's "party highest EM" field. It lives with the tile rather than with her
    // block, so the field still shows the number in use after her block was hidden or rebuilt.
    TextController partyHighestEMText;
};

// The Usual Buffs tile's state: the build whose team buffs it switches, and the build's text
// fields of the supporting characters' numbers that it shows.
class UsualBuffState {
  public:
    UsualBuffState(GlobalState& state, BuildInputs& inputs)
        : globalState(state), buildInputs(inputs) {}
    virtual ~UsualBuffState() = default;

    // Runs the change, then counts one buff change on the build, as the options panel does.
    void changeBuff(const std::function<void()>& change);

    GlobalState& globalState;
    BuildInputs& buildInputs;
};
