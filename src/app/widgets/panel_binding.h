// Ties a panel to the build for as long as the panel lives: its global key, its coalesced rebuild
// on build changes, its rebuild on a language change, and its first rebuild.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/widgets/rebuild_on_change.h"
#include "core/state/panel_states.h"

class GlobalState;

class PanelBinding {
  public:
    // Registers `state` under `key`, subscribes `rebuild` to `build` (one run on the next turn of
    // the event loop, however many changes arrive), runs `onLanguageChange` (`rebuild` when empty)
    // on every language change, then runs `rebuild` once. `owner` is the panel's widget.
    template <typename State>
    PanelBinding(QObject* owner, GlobalState& build, GlobalKey<State>& key, State* state,
                 std::function<void()> rebuild, std::function<void()> onLanguageChange = {})
        : detach_([&key, state] { key.detach(state); }) {
        key.attach(state);
        bind(owner, build, std::move(rebuild), std::move(onLanguageChange));
    }
    // The same for a panel that nothing reaches through a global key.
    PanelBinding(QObject* owner, GlobalState& build, std::function<void()> rebuild,
                 std::function<void()> onLanguageChange = {});
    // Leaves the key and the build's listeners.
    ~PanelBinding();
    PanelBinding(const PanelBinding&) = delete;
    PanelBinding& operator=(const PanelBinding&) = delete;

    // The coalesced rebuild, for panels that schedule or cancel it themselves.
    RebuildOnChange& rebuilds() { return *rebuilds_; }

  private:
    void bind(QObject* owner, GlobalState& build, std::function<void()> rebuild,
              std::function<void()> onLanguageChange);

    std::function<void()> detach_;
    std::unique_ptr<RebuildOnChange> rebuilds_;
    QMetaObject::Connection languageChange_;
};
