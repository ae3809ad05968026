// One calculation pass on the program's build, read from the packaged assets: the default build,
// supported characters with most team buffs on, and the custom character, whose lookup makes a
// new character (and its custom sword a new weapon) on every pass.
// Budget: 2.5 us CPU time per pass, without allocation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/characters/character_manager.h"
#include "core/formula/helper.h"
#include "core/logging.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/asset_store.h"
#include "core/util/deferred.h"
#include "core/weapons/weapon_manager.h"

namespace {

// The start-up loads, done afresh for each case since another benchmark of this program empties
// the catalogs; their log lines are dropped.
void loadCatalogs() {
    util::setAssetStore(std::make_shared<util::FolderAssetStore>(SULDANE_SOURCE_DIR));
    util::setTaskPoster({});
    logging::logger().setOutput([](const std::string&) {});
    CharacterManager::resetForTests();
    WeaponManager::resetForTests();
    BuffPool::resetForTests();
    CharacterManager::init();
    WeaponManager::init();
    BuffPool::init();
}

// Every team-panel and manual switch that adds a term somewhere in the pass, at its usual value.
void switchTeamBuffsOn() {
    Variables& v = variables;
    for (bool* on : {
             &v.nahidaconstellation2On1,
             &v.nahidaconstellation2On2,
             &v.allthingsareoftheearthOn,
             &v.deepwood4On,
             &v.vsetOn,
             &v.pyro2On,
             &v.hydro2On,
             &v.cryo2On,
             &v.geo2On,
             &v.dendro2On,
             &v.dendro2p1On,
             &v.dendro2p2On,
             &v.zhonglieOn,
             &v.dragonslayerOn,
             &v.bennetqOn,
             &v.bennetc1On,
             &v.kujoeOn,
             &v.kazuhatOn,
             &v.superconductOn,
             &v.tena4pOn,
             &v.nob4pOn,
             &v.raideneOn,
             &v.goroue1On,
             &v.goroue3On,
             &v.goroutalentOn,
             &v.shenheepressOn,
             &v.shenheeholdOn,
             &v.shenheqOn,
             &v.yunjinqOn,
             &v.yunjinc2On,
             &v.monaqOn,
             &v.faruzanqOn,
             &v.faruzantalentOn,
             &v.faruzanc6On,
             &v.gorouc6On,
             &v.kujouc6On,
             &v.mikasOn,
             &v.mikac6On,
             &v.elegyfortheendbuffOn,
             &v.freedomswornbuffOn,
             &v.manualatkOn,
             &v.manualbasicatkOn,
             &v.manualatkpercentOn,
             &v.manualhppercentOn,
             &v.manualdefpercentOn,
             &v.manualERpercentOn,
             &v.manualCRpercentOn,
             &v.manualCDpercentOn,
             &v.manualEMOn,
             &v.manualDMGpercentOn,
             &v.manualresdebuffOn,
             &v.aggravateOn,
             &v.spreadOn,
         }) {
        *on = true;
    }
    v.manualatk = 100, v.manualbasicatk = 50, v.manualatkpercent = 10, v.manualhppercent = 10;
    v.manualdefpercent = 10, v.manualERpercent = 10, v.manualCRpercent = 5, v.manualCDpercent = 10;
    v.manualEM = 50, v.manualDMGpercent = 10, v.manualresdebuff = 5;
}

// Every own switch of the characters measured below (a switch of another character is ignored).
void switchCharacterChipsOn() {
    Variables& v = variables;
    for (bool* on :
         {&v.nilouc1On, &v.nilouc2On, &v.nilouc4On, &v.nilouc6On, &v.nahidac4On, &v.nahidac6On,
          &v.lyneyperilousperformanceOn, &v.lyneyconclusiveovationOn, &v.lyneyc2On, &v.lyneyc4On,
          &v.lyneyc6On, &v.raidenc2On, &v.baizhufivefortunes1On, &v.baizhuc2On, &v.baizhuc4On,
          &v.baizhuc6On, &v.hutaoparamitaOn, &v.lowhpOn}) {
        *on = true;
    }
}

// The program's build switched to `characterId` with its default weapon, as the drawer does:
// the weapon switch, the set switches for the build's slots, then one pass.
void prepareBuild(const std::string& characterId, bool teamBuffs) {
    loadCatalogs();
    variables = Variables{};
    GlobalState& gs = program::state();
    CharacterPtr character = CharacterManager::getCharacter(characterId);
    if (characterId != "diy") character = CharacterManager::loadFromRemote(character);

    variables.currentcharacter = characterId;
    gs.setCurrentCharacter(characterId);
    gs.setWeaponSelect(character->defaultWeaponId);
    buildcalc::weaponstatcontrol(program::state().weaponSelect(), variables);
    helper::artifactstatcontrol("A", gs.artifactSetA(), variables);
    helper::artifactstatcontrol("B", gs.artifactSetB(), variables);
    if (teamBuffs) {
        switchTeamBuffsOn();
        switchCharacterChipsOn();
    }
    buildcalc::buildcalc(program::state(), variables);
}

// A catalog character whose pass found no level row would measure an empty build.
void runPasses(benchmark::State& state) {
    if (variables.currentcharacter != "diy" && variables.basichp <= 0) {
        state.SkipWithError("the character's level row was not found");
        return;
    }
    for (auto _ : state) {
        buildcalc::buildcalc(program::state(), variables);
        benchmark::DoNotOptimize(variables.totalatk);
        benchmark::ClobberMemory();
    }
}

void BM_BuildcalcDefaultBuild(benchmark::State& state) {
    prepareBuild("10000037", false);
    runPasses(state);
}
BENCHMARK(BM_BuildcalcDefaultBuild);

// Supported characters with long talent branches or extra per-character work, every team buff
// and their own switches on.
void BM_BuildcalcTeamBuffs(benchmark::State& state, const char* characterId) {
    prepareBuild(characterId, true);
    runPasses(state);
}
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, ganyu, "10000037");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, nilou, "10000070");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, nahida, "10000073");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, lyney, "10000084");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, raiden, "10000052");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, baizhu, "10000082");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, hutao, "10000046");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, tartaglia, "10000033");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, cyno, "10000071");
BENCHMARK_CAPTURE(BM_BuildcalcTeamBuffs, yae, "10000058");

// The custom character with its custom sword: both lookups build new objects on every pass.
void BM_BuildcalcCustomCharacter(benchmark::State& state) {
    prepareBuild("diy", false);
    runPasses(state);
}
BENCHMARK(BM_BuildcalcCustomCharacter);

void BM_BuildcalcCustomCharacterTeamBuffs(benchmark::State& state) {
    prepareBuild("diy", true);
    runPasses(state);
}
BENCHMARK(BM_BuildcalcCustomCharacterTeamBuffs);

}  // namespace
