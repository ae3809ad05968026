/*
 * Checks the shared build state: its default values, the notification that follows a change, the
 * artifact sums, the buff pool and the key through which a shown panel is reached. Most tests work
 * on a CountingBuild, which logs each run of the calculation and each call of a second listener,
 * so a test can tell how often and in what order a change was announced. The later tests use the
 * bare notifier to change its listeners during a notification, and a small panel class to watch
 * rebuild marks.
 */
#include "core/state/global_state.h"
#include "core/state/build_inputs.h"
#include "core/state/panel_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A build whose calculation only counts its runs, with a second listener recording the order.
struct CountingBuild {
    // The callbacks capture this and write to passes and calls. Both are declared before gs so
    // that they exist when it is built, and a CountingBuild must stay where it was created.
    int passes = 0;
    std::vector<std::string> calls;
    GlobalState gs{[this] {
        ++passes;
        calls.push_back("calculation");
    }};

    CountingBuild() {
        // Added after the calculation was handed to the constructor; its entries in calls stand
        // for a panel that reads the calculated results.
        gs.addListener([this] { calls.push_back("panel"); });
    }
};

}  // namespace

TEST(GlobalStateDefaults, FreshBuildHoldsTheDefaultBuildAndRunsNoCalculation) {
    CountingBuild build;
    const GlobalState& gs = build.gs;
    EXPECT_EQ(build.passes, 0);
    EXPECT_EQ(gs.currentCharacter(), "10000037");
    EXPECT_EQ(gs.level(), 80);
    EXPECT_EQ(gs.natkLv(), 8);
    EXPECT_EQ(gs.eskillLv(), 8);
    EXPECT_EQ(gs.eburstLv(), 8);
    EXPECT_EQ(gs.cons(), 0);
    EXPECT_EQ(gs.weaponSelect(), "15502");
    EXPECT_EQ(gs.weaponLv(), 80);
    EXPECT_EQ(gs.weaponRef(), 1);
    EXPECT_EQ(gs.artifactSetA(), "blizzard");
    EXPECT_EQ(gs.artifactSetB(), "blizzard");
    EXPECT_EQ(gs.enemyLevel(), 80);
    EXPECT_EQ(gs.enemyType(), 1);
    EXPECT_EQ(gs.enemyDefence(), 0);
    EXPECT_EQ(gs.dmgScale(), 10);
    EXPECT_EQ(gs.statScale(), 10);
    EXPECT_EQ(gs.buffUpdates(), 0);
    // The diy element alone starts at 0; the other elements start at 10.
    for (ElementType element : allElementTypes()) {
        EXPECT_EQ(gs.getEnemyResistance(element), element == ElementType::diy ? 0 : 10)
            << toString(element);
    }
    const std::pair<ArtifactType, ArtifactAttr> mains[] = {
        {ArtifactType::flower, ArtifactAttr::hp},
        {ArtifactType::plume, ArtifactAttr::atk},
        {ArtifactType::sands, ArtifactAttr::atkPercent},
        {ArtifactType::goblet, ArtifactAttr::cryoDmg},
        {ArtifactType::circlet, ArtifactAttr::crPercent},
    };
    for (const auto& [type, attr] : mains) {
        EXPECT_EQ(gs.getArtifactMainAttr(type), attr) << toString(type);
        EXPECT_EQ(gs.getArtifactStar(type), 5);
        EXPECT_EQ(gs.getArtifactLevel(type), 20);
    }
}

TEST(GlobalStateDefaults, ArtifactSumsOfTheDefaultBuild) {
    CountingBuild build;
    // Each of the five pieces, at 5 stars and level 20, adds its one main attribute. An attribute
    // that is no piece's main attribute, such as def, sums to 0. The sub stat sum is a separate
    // figure and is 0 in every row.
    const struct {
        ArtifactAttr attr;
        double mainSum;
    } cases[] = {
        {ArtifactAttr::hp, 4780.0},       {ArtifactAttr::atk, 311.0},
        {ArtifactAttr::atkPercent, 46.6}, {ArtifactAttr::cryoDmg, 46.6},
        {ArtifactAttr::crPercent, 31.1},  {ArtifactAttr::hpPercent, 0.0},
        {ArtifactAttr::def, 0.0},         {ArtifactAttr::cdPercent, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(build.gs.getSumMainArtifactAttrValue(c.attr), c.mainSum)
            << toString(c.attr);
        EXPECT_DOUBLE_EQ(build.gs.getSumArtifactAttrValue(c.attr), 0.0) << toString(c.attr);
    }
    // The percentage is multiplied as it stands, 46.6 * 1000 = 46600, so the result is a hundred
    // times the real share of the base.
    EXPECT_DOUBLE_EQ(build.gs.getSumMainArtifactAttrValueByBase(ArtifactAttr::atkPercent, 1000),
                     46600.0);
}

TEST(GlobalStateSetters, EverySetterNotifiesOnceWithTheCalculationFirst) {
    using Change = std::function<void(GlobalState&)>;
    // Some entries change nothing: the character and the level are set to the values they already
    // have, and removeBuff names a buff that is not in the pool. They must notify all the same. A
    // new setter that notifies belongs in this table.
    const std::pair<const char*, Change> setters[] = {
        {"currentCharacter", [](GlobalState& g) { g.setCurrentCharacter("10000037"); }},
        {"level", [](GlobalState& g) { g.setLevel(80); }},
        {"natkLv", [](GlobalState& g) { g.setNatkLv(9); }},
        {"eskillLv", [](GlobalState& g) { g.setEskillLv(9); }},
        {"eburstLv", [](GlobalState& g) { g.setEburstLv(9); }},
        {"cons", [](GlobalState& g) { g.setCons(1); }},
        {"weaponSelect", [](GlobalState& g) { g.setWeaponSelect("15501"); }},
        {"weaponLv", [](GlobalState& g) { g.setWeaponLv(90); }},
        {"weaponRef", [](GlobalState& g) { g.setWeaponRef(5); }},
        {"artifactSetA", [](GlobalState& g) { g.setArtifactSetA("witch"); }},
        {"artifactSetB", [](GlobalState& g) { g.setArtifactSetB("witch"); }},
        {"enemyLevel", [](GlobalState& g) { g.setEnemyLevel(90); }},
        {"enemyType", [](GlobalState& g) { g.setEnemyType(2); }},
        {"enemyDefence", [](GlobalState& g) { g.setEnemyDefence(30); }},
        {"dmgScale", [](GlobalState& g) { g.setDmgScale(5); }},
        {"statScale", [](GlobalState& g) { g.setStatScale(5); }},
        {"artifactMainAttr",
         [](GlobalState& g) { g.setArtifactMainAttr(ArtifactType::sands, ArtifactAttr::em); }},
        {"artifactLevel", [](GlobalState& g) { g.setArtifactLevel(ArtifactType::flower, 16); }},
        {"artifactStar", [](GlobalState& g) { g.setArtifactStar(ArtifactType::flower, 4); }},
        {"artifactAttrValue",
         [](GlobalState& g) {
             g.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::cdPercent, 7.8);
         }},
        {"artifactAttrOn",
         [](GlobalState& g) {
             g.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::cdPercent, true);
         }},
        {"resetArtifactAttr", [](GlobalState& g) { g.resetArtifactAttr(ArtifactType::plume); }},
        {"addBuff", [](GlobalState& g) { g.addBuff(Buff("40001")); }},
        {"removeBuff", [](GlobalState& g) { g.removeBuff(Buff("40001")); }},
        {"updateBuff", [](GlobalState& g) { g.updateBuff(); }},
    };
    for (const auto& [name, change] : setters) {
        // A fresh build for each entry keeps the log to one change. Comparing the whole log
        // catches a missing or doubled notification as well as a panel called before the
        // calculation, which would read old results.
        CountingBuild build;
        change(build.gs);
        EXPECT_EQ(build.calls, (std::vector<std::string>{"calculation", "panel"})) << name;
    }
}

TEST(GlobalStateSetters, SetterStoresEvenTheSameValueAndTheResistanceSetterIsSilent) {
    CountingBuild build;
    // The first call repeats the default level and still counts, which gives two passes for two
    // calls.
    build.gs.setLevel(80);
    build.gs.setLevel(90);
    EXPECT_EQ(build.passes, 2);
    EXPECT_EQ(build.gs.level(), 90);

    // Setting a resistance stores the value without a notification, so passes stays at 2. Code
    // that needs new results after it has to cause a notification by another change.
    build.gs.setEnemyResistance(ElementType::ice, -5);
    build.gs.setEnemyResistance(ElementType::diy, 7);
    EXPECT_EQ(build.passes, 2);
    EXPECT_EQ(build.gs.getEnemyResistance(ElementType::ice), -5);
    EXPECT_EQ(build.gs.getEnemyResistance(ElementType::diy), 7);
}

TEST(GlobalStateArtifacts, SubStatSettersAndReset) {
    CountingBuild build;
    GlobalState& gs = build.gs;
    // The value and the switch are stored apart, and a sub stat counts only while its switch is
    // on. The flower gets its value first and the circlet its switch first, to show that the order
    // does not matter: 7.8 + 14.0 = 21.8.
    gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::cdPercent, 7.8);
    EXPECT_DOUBLE_EQ(gs.getSumArtifactAttrValue(ArtifactAttr::cdPercent), 0.0) << "still off";
    gs.setArtifactAttrOn(ArtifactType::flower, ArtifactAttr::cdPercent, true);
    gs.setArtifactAttrOn(ArtifactType::circlet, ArtifactAttr::cdPercent, true);
    gs.setArtifactAttrValue(ArtifactType::circlet, ArtifactAttr::cdPercent, 14.0);
    EXPECT_DOUBLE_EQ(gs.getSumArtifactAttrValue(ArtifactAttr::cdPercent), 21.8);

    gs.setArtifactAttrValue(ArtifactType::flower, ArtifactAttr::cdPercent, -3.0);
    EXPECT_DOUBLE_EQ(gs.getSumArtifactAttrValue(ArtifactAttr::cdPercent), 21.8)
        << "a negative value changes nothing";

    // Counted relative to the setters above, so that the reset is seen to notify once for the
    // whole piece and not once for each attribute it clears.
    const int before = build.passes;
    gs.resetArtifactAttr(ArtifactType::flower);
    EXPECT_EQ(build.passes, before + 1);
    const ArtifactAttribute& flower = gs.getArtifactAttribute(ArtifactType::flower);
    for (ArtifactAttr attr : allArtifactAttrs()) {
        // Attributes that can only be a main attribute have no sub stat switch, and the reset must
        // not create one.
        if (info(attr).mainOnly) {
            EXPECT_FALSE(flower.attrOn.contains(attr));
            continue;
        }
        EXPECT_EQ(flower.attrOn.find(attr), false) << toString(attr);
        EXPECT_EQ(flower.attrValue.find(attr), 0.0) << toString(attr);
    }
    // The reset covers the sub stats of one piece. Main attribute, star and level keep their
    // values, and the circlet's 14.0 is what remains of 21.8.
    EXPECT_EQ(flower.mainAttr, ArtifactAttr::hp);
    EXPECT_EQ(flower.star, 5);
    EXPECT_EQ(flower.level, 20);
    EXPECT_DOUBLE_EQ(gs.getSumArtifactAttrValue(ArtifactAttr::cdPercent), 14.0);
}

TEST(GlobalStateBuffs, PoolBuffsByIdAndTheUpdateCounter) {
    CountingBuild build;
    GlobalState& gs = build.gs;
    // belongTo differs from the plain buffs used below, so finding and removing this one proves
    // that the id alone decides equality.
    Buff registered("40001");
    registered.belongTo = "10000037";
    gs.addBuff(registered);
    gs.addBuff(Buff("40001"));  // equal by id: no second entry
    EXPECT_TRUE(gs.hasBuff(Buff("40001")));
    EXPECT_TRUE(gs.hasBuffById("40001"));
    EXPECT_EQ(build.passes, 2);
    EXPECT_EQ(gs.buffUpdates(), 0);

    // One removal empties the pool, which confirms that the second addBuff made no duplicate. With
    // two adds and two removals the passes reach 4.
    gs.removeBuff(Buff("40001"));
    EXPECT_FALSE(gs.hasBuffById("40001"));
    gs.removeBuff(Buff("40001"));  // absent: still notifies
    EXPECT_EQ(build.passes, 4);

    // Only updateBuff moves the update counter; adding and removing left it at 0. Each call also
    // notifies, so three calls take passes from 4 to 7.
    gs.updateBuff();
    gs.updateBuff();
    gs.updateBuff();
    EXPECT_EQ(gs.buffUpdates(), 3);
    EXPECT_EQ(build.passes, 7);
}

TEST(ChangeNotifierListeners, ListenerCanRemoveItselfWhileNotified) {
    ChangeNotifier notifier;
    std::vector<std::string> calls;
    // Declared before the lambda that captures it by reference. The real id arrives when
    // addListener returns, which is before the first notification reads it.
    ChangeNotifier::ListenerId once = 0;
    once = notifier.addListener([&] {
        calls.push_back("once");
        notifier.removeListener(once);
    });
    notifier.addListener([&] { calls.push_back("always"); });
    notifier.notifyListeners();
    notifier.notifyListeners();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
    EXPECT_EQ(notifier.listenerCount(), 1u);
}

TEST(ChangeNotifierListeners, ListenerAddedDuringNotificationWaitsForTheNextOne) {
    ChangeNotifier notifier;
    int late = 0;
    bool added = false;
    // The flag limits the adding to the first notification; otherwise the second would add another
    // 64. So many additions would make a growing container move its elements, which breaks a loop
    // that walks the live list.
    notifier.addListener([&] {
        if (!added) {
            added = true;
            for (int i = 0; i < 64; ++i) notifier.addListener([&] { ++late; });
        }
    });
    notifier.notifyListeners();
    EXPECT_EQ(late, 0);
    notifier.notifyListeners();
    EXPECT_EQ(late, 64);
}

TEST(GlobalKeys, GiveTheShownPanelStateOrNothing) {
    struct Panel : BuffPanelState {
        using BuffPanelState::BuffPanelState;
        // Counts the marks in place of a real rebuild, so the test needs no user interface.
        int rebuilds = 0;
        void markNeedsBuild() override { ++rebuilds; }
    };
    CountingBuild build;
    auto& key = global_state::buffPanelKey();
    EXPECT_EQ(key.currentState(), nullptr);
    {
        // Declared before the panel, which is given a reference to it, and therefore destroyed
        // after it.
        BuildInputs inputs;
        Panel panel(build.gs, inputs);
        key.attach(&panel);
        ASSERT_EQ(key.currentState(), &panel);
        EXPECT_EQ(key.currentState()->buildInputs.manualnormalatkController.text(), "100");
        key.currentState()->setState([] {});
        EXPECT_EQ(panel.rebuilds, 1);
        // setState runs the change first and marks the panel afterwards. An exception leaves
        // setState before the mark and reaches the caller.
        EXPECT_THROW(panel.setState([] { throw std::runtime_error("bad record"); }),
                     std::runtime_error);
        EXPECT_EQ(panel.rebuilds, 1) << "a failed change does not mark the panel";
        // Detached while the panel still exists, because the key is given a plain pointer and
        // outlives this block.
        key.detach(&panel);
    }
    EXPECT_EQ(key.currentState(), nullptr);
}
