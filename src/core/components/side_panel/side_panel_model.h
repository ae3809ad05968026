// What the drawer lists: its entries in order for the current notices, language and platform,
// the character entries of the catalog, and the switch of the current character.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/characters/character_manager.h"

class GlobalState;
struct Variables;

namespace side_panel {

// The translation of "Recommended Video" that makes the drawer offer the videos page.
inline constexpr char kVideosTranslation[] = "推荐视频&专栏";

enum class EntryKind {
    portrait,
    notifications,
    officialWebsite,
    recommendedVideo,
    panelDojo,
    toolbox,
    charactersHeading,
    characters,  // the block of character entries
    languagesHeading,
    languages,  // the three language entries
    settingsHeading,
    otherApp,
    appIcon,
    setupWidget,
};

// What decides which entries the drawer shows.
struct EntryInputs {
    // The notification headline; empty when there is none.
    std::string emergencyNotice;
    // The current translation of "Recommended Video".
    std::string recommendedVideoText;
    bool ios = false;
};

// The drawer's entries from top to bottom. The notifications entry is always present: second
// when a headline exists, last otherwise.
std::vector<EntryKind> entries(const EntryInputs& inputs);

// One row of the character list.
struct CharacterEntry {
    std::string id;
    // The name in `languageCode`; empty for a language the record has no name in.
    std::string name;
    std::string imageUrl;
    // Only a loaded record can become the current character.
    bool enabled = false;
};

// The character rows for `characters` in its order; unreleased characters only in the
// unreleased-content mode.
std::vector<CharacterEntry> characterEntries(const CharacterMap& characters, bool spoilerMode,
                                             std::string_view languageCode);

// Ids of the supported characters of `characters` whose full record is not loaded yet, in order.
std::vector<std::string> unloadedIds(const CharacterMap& characters);

// Makes `id` the current character of `state` and `vars`: the variable, the build's character,
// the character's default weapon (the custom character keeps the equipped one), the passive flags,
// the calculation, and last the theme of the character's order through `switchTheme`. Throws
// UnknownCharacterError for an id the catalog lacks, before anything changes.
void switchCharacter(const std::string& id, GlobalState& state, Variables& vars,
                     const std::function<void(std::int64_t)>& switchTheme);

}  // namespace side_panel
