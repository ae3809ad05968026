/*
 * Computes the drawer's content as plain lists and carries out the change of character. The list
 * functions read only their arguments and return new vectors, while switchCharacter writes to both
 * state objects and then recalculates, so its steps depend on their order.
 */
#include "core/components/side_panel/side_panel_model.h"

#include "core/pass/buildcalc.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace side_panel {

std::vector<EntryKind> entries(const EntryInputs& inputs) {
    const bool headline = !inputs.emergencyNotice.empty();
    std::vector<EntryKind> list{EntryKind::portrait};
    if (headline) list.push_back(EntryKind::notifications);
    list.push_back(EntryKind::officialWebsite);
    // An exact match of the whole text, so any other translation leaves the entry out.
    if (inputs.recommendedVideoText == kVideosTranslation) {
        list.push_back(EntryKind::recommendedVideo);
    }
    list.insert(list.end(),
                {EntryKind::panelDojo, EntryKind::toolbox, EntryKind::charactersHeading,
                 EntryKind::characters, EntryKind::languagesHeading, EntryKind::languages,
                 EntryKind::settingsHeading, EntryKind::otherApp});
    if (inputs.ios) list.insert(list.end(), {EntryKind::appIcon, EntryKind::setupWidget});
    if (!headline) list.push_back(EntryKind::notifications);
    return list;
}

std::vector<CharacterEntry> characterEntries(const CharacterMap& characters, bool spoilerMode,
                                             std::string_view languageCode) {
    std::vector<CharacterEntry> rows;
    rows.reserve(characters.size());
    for (const auto& [id, character] : characters) {
        // The null test comes first because a catalog slot may hold no record; such a slot gives
        // no row at all, while a record that is not loaded gives a disabled one.
        if (!character || (character->spoiler && !spoilerMode)) continue;
        const auto& image = character->entity.imageurl;
        rows.push_back({id, character->getName(languageCode), image.has() ? image.get() : "",
                        character->loaded});
    }
    return rows;
}

std::vector<std::string> unloadedIds(const CharacterMap& characters) {
    std::vector<std::string> ids;
    for (const auto& [id, character] : characters) {
        // A null slot is skipped here as well, so its id is never reported as unloaded.
        if (character && character->supported && !character->loaded) ids.push_back(id);
    }
    return ids;
}

void switchCharacter(const std::string& id, GlobalState& state, Variables& vars,
                     const std::function<void(std::int64_t)>& switchTheme) {
    // Looked up first so an unknown id changes nothing.
    const CharacterPtr character = CharacterManager::getCharacter(id);
    vars.currentcharacter = id;
    state.setCurrentCharacter(id);
    // Must come before the next call, which reads the equipped weapon back from the state.
    if (id != "diy") state.setWeaponSelect(character->defaultWeaponId);
    buildcalc::weaponstatcontrol(state.weaponSelect(), vars);
    // Runs after the character, weapon and passive flags are set, so the results belong to the new
    // build.
    buildcalc::buildcalc(state, vars);
    // Calling an empty std::function would throw, so a caller without a theme may pass one.
    if (switchTheme) switchTheme(character->order);
}

}  // namespace side_panel
