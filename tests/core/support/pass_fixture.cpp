/*
 * Builds the records, artifact stats and global state that core tests start from. The record
 * builders pass JSON through the `fromJson` functions, while `emptyWeapon` fills an entity
 * directly. The catalog loader and the console capture both change process-wide state: the loader
 * returns the old store to its caller, and the capture clears its sink in `TearDown`.
 */
#include "pass_fixture.h"

#include <utility>

#include "core/characters/character_manager.h"
#include "core/logging.h"
#include "core/weapons/weapon_manager.h"

namespace test_support {

using nlohmann::json;

void setEveryStar(GlobalState& gs, std::int64_t star) {
    for (ArtifactType piece : kPieces) gs.setArtifactStar(piece, star);
}

void setMainStat(GlobalState& gs, ArtifactType piece, ArtifactAttr attr) {
    gs.setArtifactStar(piece, 5);
    gs.setArtifactLevel(piece, 20);
    gs.setArtifactMainAttr(piece, attr);
}

void setSubStat(GlobalState& gs, ArtifactType piece, ArtifactAttr attr, double value) {
    gs.setArtifactAttrValue(piece, attr, value);
    gs.setArtifactAttrOn(piece, attr, true);
}

Character fixtureCharacter(std::string_view id, std::string_view element,
                           std::string_view weaponType, json levelRows) {
    const json record = {{"id", id},           {"ENname", "Fixture"},
                         {"element", element}, {"weapon", weaponType},
                         {"rarity", 5},        {"leveldata", std::move(levelRows)}};
    return Character::fromJson(record, "", json(1), json(false), json(true));
}

Weapon fixtureWeapon(std::string_view id, json levelRows) {
    const json record = {
        {"id", id}, {"ENname", "Fixture"}, {"type", "bow"}, {"leveldata", std::move(levelRows)}};
    return Weapon::fromJson(record, "", json(false));
}

Weapon emptyWeapon(std::string id) {
    WeaponEntity entity;
    entity.id = std::move(id);
    return Weapon(std::move(entity), "", false);
}

std::shared_ptr<util::AssetStore> usePackagedCatalogs() {
    // The source-tree store goes in before the `init` calls that load the catalogs, and the resets
    // come between so that loading starts from empty catalogs.
    auto previous =
        util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    CharacterManager::resetForTests();
    WeaponManager::resetForTests();
    CharacterManager::init();
    WeaponManager::init();
    return previous;
}

void DebugConsoleCapture::SetUp() {
    logging::setDebugSink([this](const std::string& line) { lines.push_back(line); });
}

void DebugConsoleCapture::TearDown() {
    // The sink holds `this`. The fixture object is destroyed after its case, so a sink left in
    // place would push lines into a dead vector.
    logging::setDebugSink({});
}

}  // namespace test_support
