// The build being edited and the handles through which code reaches the panels that show it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game/artifact.h"
#include "core/game/element_type.h"
#include "core/state/buff.h"
#include "core/state/change_notifier.h"
#include "core/state/panel_states.h"

// The one build of the program. Every setter stores and then notifies, and the first listener is
// the calculation pass, so results are fresh before any panel redraws.
class GlobalState : public ChangeNotifier {
  public:
    using Calculation = std::function<void()>;

    // A build with every default and `calculation` as its first listener; the calculation does
    // not run until the first change. The program's instance (program::state()) uses the real
    // calculation pass.
    explicit GlobalState(Calculation calculation);

    const std::string& currentCharacter() const { return currentCharacter_; }
    std::int64_t level() const { return level_; }
    std::int64_t natkLv() const { return natkLv_; }
    std::int64_t eskillLv() const { return eskillLv_; }
    std::int64_t eburstLv() const { return eburstLv_; }
    std::int64_t cons() const { return cons_; }
    const std::string& weaponSelect() const { return weaponSelect_; }
    std::int64_t weaponLv() const { return weaponLv_; }
    std::int64_t weaponRef() const { return weaponRef_; }
    const std::string& artifactSetA() const { return artifactSetA_; }
    const std::string& artifactSetB() const { return artifactSetB_; }
    std::int64_t enemyLevel() const { return enemyLevel_; }
    std::int64_t enemyType() const { return enemyType_; }
    std::int64_t enemyDefence() const { return enemyDefence_; }
    std::int64_t dmgScale() const { return dmgScale_; }
    std::int64_t statScale() const { return statScale_; }
    std::int64_t buffUpdates() const { return buffUpdates_; }

    // Setters store without comparing and always notify once.
    void setCurrentCharacter(std::string id);
    void setLevel(std::int64_t value);
    void setNatkLv(std::int64_t value);
    void setEskillLv(std::int64_t value);
    void setEburstLv(std::int64_t value);
    void setCons(std::int64_t value);
    void setWeaponSelect(std::string id);
    void setWeaponLv(std::int64_t value);
    void setWeaponRef(std::int64_t value);
    void setArtifactSetA(std::string setName);
    void setArtifactSetB(std::string setName);
    void setEnemyLevel(std::int64_t value);
    void setEnemyType(std::int64_t value);
    void setEnemyDefence(std::int64_t value);
    void setDmgScale(std::int64_t value);
    void setStatScale(std::int64_t value);

    // The element's resistance after the build's shreds; 0 for an element without entry (diy).
    std::int64_t getEnemyResistance(ElementType element) const;
    // Stores without notifying: the calculation writes it from inside its own listener.
    void setEnemyResistance(ElementType element, std::int64_t value);

    // The piece of that type; all five always exist.
    ArtifactAttribute& getArtifactAttribute(ArtifactType type);
    const ArtifactAttribute& getArtifactAttribute(ArtifactType type) const;
    ArtifactAttr getArtifactMainAttr(ArtifactType type) const;
    std::int64_t getArtifactLevel(ArtifactType type) const;
    std::int64_t getArtifactStar(ArtifactType type) const;
    void setArtifactMainAttr(ArtifactType type, ArtifactAttr attr);
    void setArtifactLevel(ArtifactType type, std::int64_t value);
    void setArtifactStar(ArtifactType type, std::int64_t value);
    // Sets a sub-stat value (the switch stays; a negative value changes nothing), then notifies.
    void setArtifactAttrValue(ArtifactType type, ArtifactAttr attr, double value);
    // Switches a sub-stat on or off (the value stays), then notifies.
    void setArtifactAttrOn(ArtifactType type, ArtifactAttr attr, bool on);
    // Every sub-stat of the piece off and 0; main attribute, star and level stay. One notification.
    void resetArtifactAttr(ArtifactType type);
    // The piece's main-stat value when `attr` is its main attribute, else 0.
    double getMainArtifactAttrValue(ArtifactType type, ArtifactAttr attr) const;
    // Main-stat values of `attr` over the five pieces, flower to circlet.
    double getSumMainArtifactAttrValue(ArtifactAttr attr) const;
    // Switched-on sub-stat values of `attr` over the five pieces, flower to circlet.
    double getSumArtifactAttrValue(ArtifactAttr attr) const;
    double getSumMainArtifactAttrValueByBase(ArtifactAttr attr, double base) const;
    double getSumArtifactAttrValueByBase(ArtifactAttr attr, double base) const;

    // Catalog shortcuts, looked up anew on every call; they fail as the catalogs fail.
    std::int64_t getCharacterBaseHp() const;
    std::int64_t getCharacterBaseAtk() const;
    std::int64_t getCharacterBaseDef() const;
    std::int64_t getWeaponAtk() const;

    // Pool buffs the user switched on; equal means the same id.
    bool hasBuff(const Buff& buff) const;
    bool hasBuffById(const std::string& id) const;
    // The pool buffs switched on, in the order they were switched on.
    const std::vector<Buff>& buffs() const { return buffs_; }
    // Adds the buff unless an equal one is there, then notifies; the buff counter stays.
    void addBuff(const Buff& buff);
    // Removes the equal buff if any, then notifies; the buff counter stays.
    void removeBuff(const Buff& buff);
    // Counts one buff change and notifies, so that the calculation re-runs.
    void updateBuff();
    // Puts the buff change counter back to `count` without notifying: for a whole build given
    // back as it was, which notifies once it is whole.
    void restoreBuffUpdates(std::int64_t count) { buffUpdates_ = count; }

    // Told once another whole build has taken this one's place (a build record applied, a
    // showcase entry imported), after the notifications of its steps: what shows the build
    // starts afresh, where a change of the build on screen keeps the player's place.
    ChangeNotifier& replaced() { return replaced_; }

  private:
    std::string currentCharacter_ = "10000037";
    std::int64_t level_ = 80;
    std::int64_t natkLv_ = 8;
    std::int64_t eskillLv_ = 8;
    std::int64_t eburstLv_ = 8;
    std::int64_t cons_ = 0;
    std::string weaponSelect_ = "15502";
    std::int64_t weaponLv_ = 80;
    std::int64_t weaponRef_ = 1;
    std::string artifactSetA_ = "blizzard";
    std::string artifactSetB_ = "blizzard";
    // Indexed by ArtifactType: flower, plume, sands, goblet, circlet.
    std::array<ArtifactAttribute, 5> artifacts_{
        ArtifactAttribute(ArtifactAttr::hp), ArtifactAttribute(ArtifactAttr::atk),
        ArtifactAttribute(ArtifactAttr::atkPercent), ArtifactAttribute(ArtifactAttr::cryoDmg),
        ArtifactAttribute(ArtifactAttr::crPercent)};
    std::int64_t enemyLevel_ = 80;
    std::int64_t enemyType_ = 1;
    std::int64_t enemyDefence_ = 0;
    // Indexed by ElementType; the eight real elements start at 10, diy has no entry.
    std::array<std::optional<std::int64_t>, 9> enemyResistance_{10, 10, 10, 10,          10,
                                                                10, 10, 10, std::nullopt};
    std::int64_t buffUpdates_ = 0;
    std::vector<Buff> buffs_;
    std::int64_t dmgScale_ = 10;
    std::int64_t statScale_ = 10;
    ChangeNotifier replaced_;
};

// Handles through which code outside a panel reaches that panel's state while it is shown.
namespace global_state {

GlobalKey<MainFrameState>& mainFrameKey();
GlobalKey<BuffPanelState>& buffPanelKey();
GlobalKey<SkillDamageState>& skillDamageKey();
GlobalKey<ArtifactPanelState>& artifactPanelKey();
GlobalKey<WeaponPanelState>& weaponPanelKey();
GlobalKey<AttributePanelState>& attributePanelKey();
GlobalKey<CharacterBasicState>& characterBasicKey();
// The Usual Buffs tile of the options panel, registered while it is built.
GlobalKey<UsualBuffState>& usualBuffKey();

}  // namespace global_state
