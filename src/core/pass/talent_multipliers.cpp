// The talent step of the calculation pass: the current character's talent table rows, each read
// at the level of the talent it belongs to, into the result variables. Nothing is combined,
// scaled or capped here; a result of a character who is not current keeps its last value.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "core/game/talent_tables.h"
#include "core/pass/pass_context.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/packed_id.h"

namespace buildcalc {

namespace {

// The talent whose level picks the column of a row.
enum class Talent { normalAttack, elementalSkill, elementalBurst };

// One talent value: the row of the character's table it comes from and the result it replaces.
struct TalentRead {
    // A pointer to member names a field of Variables without needing an instance, so the tables
    // can be constexpr and one entry serves whichever Variables a pass hands in. The type also
    // fixes that a result must be a double field; an integer or string field cannot be listed.
    double Variables::*result;
    // The name is a lookup key, so spelling, spaces and punctuation must match the character's
    // table. The names are not uniform: "1hitDMG" has no space, "Shunsuiken 1hit DMG" has two, and
    // the Oz rows use a curly apostrophe where the Lioness' Bite rows use a straight one.
    std::string_view row;
    // Chosen by which level scales the row, not by the kind of attack the result describes:
    // "Raging Tide 1hitDMG" is a hit but is read at the skill level.
    Talent talent;
};

// The normal attack results that every character shares, each read at the normal attack level
// from the row of the same name.
struct SharedNormalAttack {
    // Used as the length of a prefix of kHitReads without any check, so it has to stay within 0
    // and 6; a larger value would read past the end of that array. 0 adds no hit rows, as for
    // Cyno, whose hits come from sets of their own.
    int hits = 0;  // "1hitDMG" up to "<hits>hitDMG", at most 6
    // In characterReads no entry sets both this and charged, though resolve() tests them
    // separately and would accept both.
    bool aimed = false;
    bool charged = false;
    // A name and not a flag, because the row differs between characters: Eula's is
    // "ChargedAttackSpinningDMG", while Dehya's and Noelle's is "ChargedAttackCyclicDMG". Either
    // one ends up in natkChargedAttackCyclicDMG. Null means that result is not written.
    const char* cyclicRow = nullptr;  // row of the cyclic charged attack, if the character has one
    // Set for the same characters that name a cyclicRow, but resolve() does not tie the two
    // together, so a new entry has to give both.
    bool chargedFinal = false;
    // Each entry of characterReads sets this. The default matters for the additional Cyno and Yae
    // Miko sets, which pass {} and so do not read the plunge rows a second time.
    bool plunges = false;
};

// The order is part of the meaning: index 0 is hit 1, and resolve() copies the first hits entries.
// With hits = 4 a set gets "1hitDMG" to "4hitDMG"; moving an entry would give characters the wrong
// hits.
constexpr std::array<TalentRead, 6> kHitReads = {{
    {&Variables::natk1hitDMG, "1hitDMG", Talent::normalAttack},
    {&Variables::natk2hitDMG, "2hitDMG", Talent::normalAttack},
    {&Variables::natk3hitDMG, "3hitDMG", Talent::normalAttack},
    {&Variables::natk4hitDMG, "4hitDMG", Talent::normalAttack},
    {&Variables::natk5hitDMG, "5hitDMG", Talent::normalAttack},
    {&Variables::natk6hitDMG, "6hitDMG", Talent::normalAttack},
}};
// Holds only the plain aimed shot. The charged one is listed among a character's own reads,
// because each character has a separate result for it, such as ganyuChargedAimShootDMG, even
// though the row name "ChargedAimShootDMG" is the same.
constexpr TalentRead kAimedRead{&Variables::natkAimShootDMG, "AimShootDMG", Talent::normalAttack};
// Cyno does not use this entry through the charged flag: his charged attack changes row with his
// burst state, so it is listed in kCynoWolfsSwiftnessReads and kCynoPlainReads instead.
constexpr TalentRead kChargedRead{&Variables::natkChargedAttackDMG, "ChargedAttackDMG",
                                  Talent::normalAttack};
// The companion of the cyclic row. The cyclic read has no constant here because its row name comes
// from SharedNormalAttack and is put together in resolve().
constexpr TalentRead kChargedFinalRead{&Variables::natkChargedAttackFinalDMG,
                                       "ChargedAttackFinalDMG", Talent::normalAttack};
// Added as a block or not at all, so a character with plunges set needs all three rows in the
// table; a single missing one makes the whole set fail to resolve.
constexpr std::array<TalentRead, 3> kPlungeReads = {{
    {&Variables::natkPlungeDMG, "PlungeDMG", Talent::normalAttack},
    {&Variables::natkLPlungeDMG, "LPlungeDMG", Talent::normalAttack},
    {&Variables::natkHPlungeDMG, "HPlungeDMG", Talent::normalAttack},
}};

// The build's three talent levels as the build holds them.
class TalentLevels {
  public:
    // The initialisers must follow the order of the Talent enumerators, since operator[] uses the
    // enumerator's value as the index. Swapping two of them would compile and read rows at the
    // wrong talent's level.
    explicit TalentLevels(const GlobalState& gs)
        : levels_{gs.natkLv(), gs.eskillLv(), gs.eburstLv()} {}

    // The index is not checked, which holds as long as the array has one slot for each enumerator:
    // elementalBurst has the value 2 and reads the third slot, eburstLv(). A fourth enumerator
    // would need a fourth level.
    std::int64_t operator[](Talent talent) const {
        return levels_[static_cast<std::size_t>(talent)];
    }

  private:
    // Signed and unclamped, so a level of 0, below 0 or far above the usual range is passed on as
    // it is. Bringing it into the columns of a row is left to atNearest() in TalentReadSet::apply.
    std::array<std::int64_t, 3> levels_;
};

// Reads from one character's table that are always made together. The rows are looked up by
// name once, on first use, and kept, so a pass costs one indexed read per value.
class TalentReadSet {
  public:
    // Stores its arguments and looks up no row, so the sets at namespace scope can be built before
    // main without relying on the talent tables being ready. Both the id and the own reads are
    // held as views, so the caller's data must outlive the set. The constructor has to stay
    // non-explicit, because the arrays below build their elements from plain braces.
    TalentReadSet(std::string_view characterId, SharedNormalAttack shared,
                  std::span<const TalentRead> own)
        : characterId_(characterId), key_(characterId), shared_(shared), own_(own) {}

    // The character's id, packed: the pass looks the current character's set up on every pass.
    const util::PackedId& key() const { return key_; }

    // Writes every value of the set at the given levels; throws TalentTableError when the
    // character's table lacks one of the rows.
    void apply(const TalentLevels& levels, Variables& vars) {
        // If several threads arrive first together, one resolves and the others wait. When
        // resolve() throws, call_once leaves the flag unset and passes the exception on, so rows_
        // stays empty and the loop below is not reached. Once the flag is set rows_ is not written
        // again, which is why the loop can read it without a lock.
        std::call_once(resolved_, [this] { rows_ = resolve(); });
        // Writes in the order resolve() built: shared rows first, the character's own rows last.
        // If one set listed the same result twice, the later row would win.
        for (const ResolvedRead& read : rows_) {
            // The editor stays in 1 to 15, but a pasted build record can carry any whole number;
            // reading the nearest column keeps every pass working until the level is fixed.
            vars.*read.result = read.row->atNearest(levels[read.talent]);
        }
    }

  private:
    // A TalentRead with its row name already replaced by the row itself. What still varies between
    // passes is the level, so the talent is kept and the column is chosen on each apply().
    struct ResolvedRead {
        double Variables::*result;
        // Points into the character's talent table and owns nothing. As the lookup is not repeated
        // after it has succeeded, the row must stay at the same address for as long as the set is
        // in use, which for the sets here is the rest of the program.
        const TalentRow* row;
        Talent talent;
    };

    // Built whole before it is kept, so that a failed lookup leaves nothing half-resolved and
    // the next pass tries again.
    std::vector<ResolvedRead> resolve() const {
        // Starts with a copy of the first hits entries: for Yae Miko, hits = 3 gives "1hitDMG",
        // "2hitDMG" and "3hitDMG"; for hits = 0 the range is empty and so is the vector.
        std::vector<TalentRead> reads(kHitReads.begin(), kHitReads.begin() + shared_.hits);
        if (shared_.aimed) reads.push_back(kAimedRead);
        if (shared_.charged) reads.push_back(kChargedRead);
        // The null test has to come before the entry is built, since a std::string_view must not
        // be made from a null pointer.
        if (shared_.cyclicRow != nullptr) {
            reads.push_back(
                {&Variables::natkChargedAttackCyclicDMG, shared_.cyclicRow, Talent::normalAttack});
        }
        // Independent of the cyclic row above: setting only this flag would write the final hit
        // and leave the cyclic result at its last value.
        if (shared_.chargedFinal) reads.push_back(kChargedFinalRead);
        if (shared_.plunges) reads.insert(reads.end(), kPlungeReads.begin(), kPlungeReads.end());
        // The full list for Yoimiya is 5 hits, 1 aimed shot, 3 plunges and her 5 own rows, 14
        // reads; for Eula it is 5 hits, the cyclic and final charged rows, 3 plunges and 7 own
        // rows, 17 reads.
        reads.insert(reads.end(), own_.begin(), own_.end());

        // Kept local until every lookup has succeeded. An exception from row() destroys this
        // vector, and the assignment to rows_ in apply() does not take place.
        std::vector<ResolvedRead> resolved;
        // The final size is known, as each read yields exactly one resolved entry, so the vector
        // is allocated once.
        resolved.reserve(reads.size());
        for (const TalentRead& read : reads) {
            // Only the address of the row is taken, so row() has to return a reference to a
            // lasting object. The same row name can occur for many characters; characterId_ is
            // what decides whose table is searched.
            resolved.push_back(
                {read.result, &talent_tables::row(characterId_, read.row), read.talent});
        }
        return resolved;
    }

    // A view, not a copy. The sets below give it string literals or the constants kCynoId and
    // kYaeId, which last for the whole program; the text of a temporary string would be gone by
    // the time resolve() uses it on first apply().
    std::string_view characterId_;
    // Made from characterId_ when the set is built, so a search compares ready keys and does not
    // pack the stored ids again.
    util::PackedId key_;
    // Needed after construction because resolve() runs only on first use, and again after a failed
    // attempt.
    SharedNormalAttack shared_;
    // Refers to one of the constexpr arrays in this file, which have static storage. Its length
    // follows the array, so adding a row there needs no count to be changed elsewhere.
    std::span<const TalentRead> own_;
    // Guards rows_. A std::once_flag can be neither copied nor moved, and so neither can a
    // TalentReadSet: sets are built in place in their arrays and handed around by reference.
    std::once_flag resolved_;
    // Empty until the first successful apply() and unchanged from then on. It holds no levels or
    // values, so a change of talent level does not make it stale.
    std::vector<ResolvedRead> rows_;
};

// Each character's own rows, by the talent they belong to: the attacks of a skill stance or a
// burst state count as skill or burst rows.

// Yoimiya
constexpr TalentRead kYoimiyaReads[] = {
    {&Variables::yoimiyaChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::yoimiyaKindlingArrowDMG, "KindlingArrowDMG", Talent::normalAttack},
    {&Variables::yoimiyaTeikaFireDanceBonus, "Teika Fire Dance Bonus", Talent::elementalSkill},
    {&Variables::yoimiyaRyukinSaxifrageDMG, "Ryukin Saxifrage DMG", Talent::elementalBurst},
    {&Variables::yoimiyaAurousBlazeDMG, "Aurous Blaze DMG", Talent::elementalBurst},
};

// Ganyu
constexpr TalentRead kGanyuReads[] = {
    {&Variables::ganyuChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::ganyuFrostflakeArrowDMG, "Frostflake Arrow DMG", Talent::normalAttack},
    {&Variables::ganyuFrostflakeArrowBloomDMG, "Frostflake Arrow Bloom DMG", Talent::normalAttack},
    {&Variables::ganyuTrailoftheQilinDMG, "Trail of the Qilin DMG", Talent::elementalSkill},
    {&Variables::ganyuTrailoftheQilinHP, "Trail of the Qilin HP", Talent::elementalSkill},
    {&Variables::ganyuCelestialShowerDMG, "Celestial Shower DMG", Talent::elementalBurst},
};

// Kamisato Ayaka
constexpr TalentRead kAyakaReads[] = {
    {&Variables::ayakaHyoukaDMG, "Kamisato Art: Hyouka DMG", Talent::elementalSkill},
    {&Variables::ayakaSoumetsuCuttingDMG, "Kamisato Art: Soumetsu(Cutting) DMG",
     Talent::elementalBurst},
    {&Variables::ayakaSoumetsuBloomDMG, "Kamisato Art: Soumetsu(Bloom) DMG",
     Talent::elementalBurst},
};

// Raiden Shogun
constexpr TalentRead kRaidenReads[] = {
    {&Variables::raidentranscendence, "transcendence", Talent::elementalSkill},
    {&Variables::raidentranscendencebuff, "transcendencebuff", Talent::elementalSkill},
    {&Variables::raidentranscendenceco, "transcendenceco", Talent::elementalSkill},
    {&Variables::raidenMusounohitotachiDMG, "Secret Art: Musoushinsetsu Musounohitotachi DMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsu1hitDMG, "Secret Art: Musoushinsetsu 1hitDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsu2hitDMG, "Secret Art: Musoushinsetsu 2hitDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsu3hitDMG, "Secret Art: Musoushinsetsu 3hitDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsu4hitDMG, "Secret Art: Musoushinsetsu 4hitDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsu5hitDMG, "Secret Art: Musoushinsetsu 5hitDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsuChargedAttackDMG,
     "Secret Art: Musoushinsetsu ChargedAttackDMG", Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsuPlungeDMG, "Secret Art: Musoushinsetsu PlungeDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsuLPlungeDMG, "Secret Art: Musoushinsetsu LPlungeDMG",
     Talent::elementalBurst},
    {&Variables::raidenMusoushinsetsuHPlungeDMG, "Secret Art: Musoushinsetsu HPlungeDMG",
     Talent::elementalBurst},
    {&Variables::raidenResolveBonusInit, "Resolve Bonus Init", Talent::elementalBurst},
    {&Variables::raidenResolveBonus, "Resolve Bonus", Talent::elementalBurst},
    {&Variables::raidenMusouIsshinEnergyRestoration, "Musou Isshin Energy Restoration",
     Talent::elementalBurst},
};

// Hu Tao
constexpr TalentRead kHutaoReads[] = {
    {&Variables::hutaoBloodBlossomDMG, "Blood Blossom DMG", Talent::elementalSkill},
    {&Variables::hutaoSpiritSootherDMG, "Spirit Soother DMG", Talent::elementalBurst},
    {&Variables::hutaoSpiritSootherLowHPDMG, "Spirit Soother Low HP DMG", Talent::elementalBurst},
};

// Eula
constexpr TalentRead kEulaReads[] = {
    {&Variables::eulaIcetideVortexPressDMG, "Icetide Vortex Press DMG", Talent::elementalSkill},
    {&Variables::eulaIcetideVortexHoldDMG, "Icetide Vortex Hold DMG", Talent::elementalSkill},
    {&Variables::eulaIcewhirlBrandDMG, "Icewhirl Brand DMG", Talent::elementalSkill},
    {&Variables::eulaIcetideRESDecrease, "Icetide RES Decrease", Talent::elementalSkill},
    {&Variables::eulaGlacialIlluminationDMG, "Glacial Illumination DMG", Talent::elementalBurst},
    {&Variables::eulaLightfallSwordBaseDMG, "Lightfall Sword Base DMG", Talent::elementalBurst},
    {&Variables::eulaLightfallSwordPerStackDMG, "Lightfall Sword Per Stack DMG",
     Talent::elementalBurst},
};

// Arataki Itto
constexpr TalentRead kIttoReads[] = {
    {&Variables::ittoAratakiKesagiriComboSlashDMG, "Arataki Kesagiri Combo Slash DMG",
     Talent::normalAttack},
    {&Variables::ittoAratakiKesagiriFinalSlashDMG, "Arataki Kesagiri Final Slash DMG",
     Talent::normalAttack},
    {&Variables::ittoSaichimonjiSlashDMG, "Saichimonji Slash DMG", Talent::normalAttack},
    {&Variables::ittoAkaushiBurstDMG, "Masatsu Zetsugi:Akaushi Burst DMG", Talent::elementalSkill},
};

// Xiao
constexpr TalentRead kXiaoReads[] = {
    {&Variables::xiaoLemniscaticWindCyclingDMG, "Lemniscatic Wind Cycling DMG",
     Talent::elementalSkill},
};

// Zhongli
constexpr TalentRead kZhongliReads[] = {
    {&Variables::zhongliStoneStelePressDMG, "Stone Stele Press DMG", Talent::elementalSkill},
    {&Variables::zhongliStoneSteleHoldDMG, "Stone Stele Hold DMG", Talent::elementalSkill},
    {&Variables::zhongliResonanceDMG, "Resonance DMG", Talent::elementalSkill},
    {&Variables::zhongliShieldBaseAbsorption, "Shield Base Absorption", Talent::elementalSkill},
    {&Variables::zhongliAdditionalShieldAbsorption, "Additional Shield Absorption",
     Talent::elementalSkill},
    {&Variables::zhongliPlanetBefallDMG, "Planet Befall DMG", Talent::elementalBurst},
};

// Yae Miko
constexpr TalentRead kYaeReads[] = {
    {&Variables::yaeTenkoKenshinDMG, "Tenko Kenshin DMG", Talent::elementalBurst},
    {&Variables::yaeTenkoThunderboltDMG, "Tenko Thunderbolt DMG", Talent::elementalBurst},
};

// Kamisato Ayato
constexpr TalentRead kAyatoReads[] = {
    {&Variables::ayatoShunsuiken1hitDMG, "Shunsuiken 1hit DMG", Talent::elementalSkill},
    {&Variables::ayatoShunsuiken2hitDMG, "Shunsuiken 2hit DMG", Talent::elementalSkill},
    {&Variables::ayatoShunsuiken3hitDMG, "Shunsuiken 3hit DMG", Talent::elementalSkill},
    {&Variables::ayatoWaterIllusionDMG, "Water Illusion DMG", Talent::elementalSkill},
    {&Variables::ayatoBloomwaterBladeDMG, "Bloomwater Blade DMG", Talent::elementalBurst},
};

// Xiangling
constexpr TalentRead kXianglingReads[] = {
    {&Variables::xianglingGuobaAttackDMG, "Guoba Attack DMG", Talent::elementalSkill},
    {&Variables::xianglingPyronado1hitSwingDMG, "Pyronado 1hit Swing DMG", Talent::elementalBurst},
    {&Variables::xianglingPyronado2hitSwingDMG, "Pyronado 2hit Swing DMG", Talent::elementalBurst},
    {&Variables::xianglingPyronado3hitSwingDMG, "Pyronado 3hit Swing DMG", Talent::elementalBurst},
    {&Variables::xianglingPyronadoDMG, "Pyronado DMG", Talent::elementalBurst},
};

// Xingqiu
constexpr TalentRead kXingqiuReads[] = {
    {&Variables::xingqiuFatalRainscreen1hitDMG, "Guhua Sword:Fatal Rainscreen 1hit DMG",
     Talent::elementalSkill},
    {&Variables::xingqiuFatalRainscreen2hitDMG, "Guhua Sword:Fatal Rainscreen 2hit DMG",
     Talent::elementalSkill},
    {&Variables::xingqiuRaincutterDMG, "Guhua Sword:Raincutter DMG", Talent::elementalBurst},
};

// Yelan
constexpr TalentRead kYelanReads[] = {
    {&Variables::yelanChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::yelanBreakthroughBarbDMG, "Breakthrough Barb DMG", Talent::normalAttack},
    {&Variables::yelanLingeringLifelineDMG, "Lingering Lifeline DMG", Talent::elementalSkill},
    {&Variables::yelanDepthClarionDiceDMG, "Depth-Clarion Dice DMG", Talent::elementalBurst},
    {&Variables::yelanExquisiteThrowDMG, "Exquisite Throw DMG", Talent::elementalBurst},
};

// Tartaglia
constexpr TalentRead kTartagliaReads[] = {
    {&Variables::tartagliaChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::tartagliaRiptideFlashDMG, "Riptide Flash DMG", Talent::normalAttack},
    {&Variables::tartagliaRiptideBurstDMG, "Riptide Burst DMG", Talent::normalAttack},
    {&Variables::tartagliaRagingTideStanceChangeDMG, "Raging Tide Stance Change DMG",
     Talent::elementalSkill},
    {&Variables::tartagliaRagingTide1hitDMG, "Raging Tide 1hitDMG", Talent::elementalSkill},
    {&Variables::tartagliaRagingTide2hitDMG, "Raging Tide 2hitDMG", Talent::elementalSkill},
    {&Variables::tartagliaRagingTide3hitDMG, "Raging Tide 3hitDMG", Talent::elementalSkill},
    {&Variables::tartagliaRagingTide4hitDMG, "Raging Tide 4hitDMG", Talent::elementalSkill},
    {&Variables::tartagliaRagingTide5hitDMG, "Raging Tide 5hitDMG", Talent::elementalSkill},
    {&Variables::tartagliaRagingTide6hitDMG, "Raging Tide 6hitDMG", Talent::elementalSkill},
    {&Variables::tartagliaRagingTideChargedAttackDMG, "Raging Tide ChargedAttackDMG",
     Talent::elementalSkill},
    {&Variables::tartagliaRiptideSlashDMG, "Riptide Slash DMG", Talent::elementalSkill},
    {&Variables::tartagliaHavocObliterationMeleeDMG, "Havoc:Obliteration Melee DMG",
     Talent::elementalBurst},
    {&Variables::tartagliaHavocObliterationRangedDMG, "Havoc:Obliteration Ranged DMG",
     Talent::elementalBurst},
    {&Variables::tartagliaRiptideBlastDMG, "Riptide Blast DMG", Talent::elementalBurst},
};

// Sangonomiya Kokomi
constexpr TalentRead kKokomiReads[] = {
    {&Variables::kokomiKurageDMG, "Kurage DMG", Talent::elementalSkill},
    {&Variables::kokomiKurageRegeneration, "Kurage Regeneration", Talent::elementalSkill},
    {&Variables::kokomiKurageRegenerationPlus, "Kurage Regeneration Plus", Talent::elementalSkill},
    {&Variables::kokomiNereidsAscensionDMG, "Nereids Ascension DMG", Talent::elementalBurst},
    {&Variables::kokomiNereidsAscensionNormalAttackDMGBonus,
     "Nereids Ascension Normal Attack DMG Bonus", Talent::elementalBurst},
    {&Variables::kokomiNereidsAscensionChargedAttackDMGBonus,
     "Nereids Ascension Charged Attack DMG Bonus", Talent::elementalBurst},
    {&Variables::kokomiNereidsAscensionKurageDMGBonus, "Nereids Ascension Kurage DMG Bonus",
     Talent::elementalBurst},
    {&Variables::kokomiNereidsAscensionRegeneration, "Nereids Ascension Regeneration",
     Talent::elementalBurst},
    {&Variables::kokomiNereidsAscensionRegenerationPlus, "Nereids Ascension Regeneration Plus",
     Talent::elementalBurst},
};

// Tighnari
constexpr TalentRead kTighnariReads[] = {
    {&Variables::tighnariChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::tighnariWreathArrowDMG, "Wreath Arrow DMG", Talent::normalAttack},
    {&Variables::tighnariClusterbloomArrowDMG, "Clusterbloom Arrow DMG", Talent::normalAttack},
    {&Variables::tighnariVijnanaPhalaMineDMG, "Vijnana-Phala Mine DMG", Talent::elementalSkill},
    {&Variables::tighnariTanglevineShaftDMG, "Tanglevine Shaft DMG", Talent::elementalBurst},
    {&Variables::tighnariSecondaryTanglevineShaftDMG, "Secondary Tanglevine Shaft DMG",
     Talent::elementalBurst},
};

// Nilou
constexpr TalentRead kNilouReads[] = {
    {&Variables::nilouDanceofHaftkarsvarDMG, "Dance of Haftkarsvar DMG", Talent::elementalSkill},
    {&Variables::nilouSwordDance1HitDMG, "Sword Dance 1Hit DMG", Talent::elementalSkill},
    {&Variables::nilouSwordDance2HitDMG, "Sword Dance 2Hit DMG", Talent::elementalSkill},
    {&Variables::nilouWhirlingSteps1HitDMG, "Whirling Steps 1Hit DMG", Talent::elementalSkill},
    {&Variables::nilouWhirlingSteps2HitDMG, "Whirling Steps 2Hit DMG", Talent::elementalSkill},
    {&Variables::nilouLuminousIllusionDMG, "Luminous Illusion DMG", Talent::elementalSkill},
    {&Variables::nilouWaterWheelDMG, "Water Wheel DMG", Talent::elementalSkill},
    {&Variables::nilouDanceofAbzendegiDMG, "Dance of Abzendegi DMG", Talent::elementalBurst},
    {&Variables::nilouLingeringAeonDMG, "Lingering Aeon DMG", Talent::elementalBurst},
};

// Cyno: his hits 1 to 4 and charged attack follow Wolf's Swiftness (below); the fifth hit exists
// only in that state, so it is always its burst row.
constexpr TalentRead kCynoReads[] = {
    {&Variables::natk5hitDMG, "Wolfs Swiftness 5hitDMG", Talent::elementalBurst},
    {&Variables::cynoChasmicSoulfarerDMG, "Chasmic Soulfarer DMG", Talent::elementalSkill},
    {&Variables::cynoMortuaryRiteDMG, "Mortuary Rite DMG", Talent::elementalSkill},
};

// Nahida
constexpr TalentRead kNahidaReads[] = {
    {&Variables::nahidaAllSchemestoKnowPressDMG, "All Schemes to Know Press DMG",
     Talent::elementalSkill},
    {&Variables::nahidaAllSchemestoKnowHoldDMG, "All Schemes to Know Hold DMG",
     Talent::elementalSkill},
    {&Variables::nahidaTriKarmaPurificationATKDMG, "Tri-Karma Purification ATK DMG",
     Talent::elementalSkill},
    {&Variables::nahidaTriKarmaPurificationEMDMG, "Tri-Karma Purification EM DMG",
     Talent::elementalSkill},
    {&Variables::nahidaIllusoryHeart1PyroDMGBonus, "Illusory Heart 1 Pyro DMG Bonus",
     Talent::elementalBurst},
    {&Variables::nahidaIllusoryHeart2PyroDMGBonus, "Illusory Heart 2 Pyro DMG Bonus",
     Talent::elementalBurst},
};

// Keqing
constexpr TalentRead kKeqingReads[] = {
    {&Variables::keqingLightningStilettoDMG, "Lightning Stiletto DMG", Talent::elementalSkill},
    {&Variables::keqingStellarRestorationSlashingDMG, "Stellar Restoration Slashing DMG",
     Talent::elementalSkill},
    {&Variables::keqingThunderclapSlashDMG, "Thunderclap Slash DMG", Talent::elementalSkill},
    {&Variables::keqingStarwardSwordFirstAttackDMG, "Starward Sword First Attack DMG",
     Talent::elementalBurst},
    {&Variables::keqingStarwardSwordConsecutiveSlashDMG, "Starward Sword Consecutive Slash DMG",
     Talent::elementalBurst},
    {&Variables::keqingStarwardSwordLastAttackDMG, "Starward Sword Last Attack DMG",
     Talent::elementalBurst},
};

// Fischl
constexpr TalentRead kFischlReads[] = {
    {&Variables::fischlChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::fischlOzATKDMG, "Oz’s ATK DMG", Talent::elementalSkill},
    {&Variables::fischlOzSummoningDMG, "Oz’s Summoning DMG", Talent::elementalSkill},
    {&Variables::fischlFallingThunderDMG, "Falling Thunder DMG", Talent::elementalBurst},
};

// The Wanderer
constexpr TalentRead kWandererReads[] = {
    {&Variables::wandererHanegaSongoftheWindDMG, "Hanega: Song of the Wind DMG",
     Talent::elementalSkill},
    {&Variables::wandererKuugoFushoudanDMG, "Kuugo: Fushoudan DMG", Talent::elementalSkill},
    {&Variables::wandererKuugoToufukaiDMG, "Kuugo: Toufukai DMG", Talent::elementalSkill},
    {&Variables::wandererKyougenFiveCeremonialPlaysDMG, "Kyougen: Five Ceremonial Plays DMG",
     Talent::elementalBurst},
};

// Alhaitham
constexpr TalentRead kAlhaithamReads[] = {
    {&Variables::alhaithamRushATKDMG, "Universality:An Elaboration on Form Rush ATK DMG",
     Talent::elementalSkill},
    {&Variables::alhaithamRushEMDMG, "Universality:An Elaboration on Form Rush EM DMG",
     Talent::elementalSkill},
    {&Variables::alhaithamMirrorProjectionATKDMG, "Mirror Projection ATK DMG",
     Talent::elementalSkill},
    {&Variables::alhaithamMirrorProjectionEMDMG, "Mirror Projection EM DMG",
     Talent::elementalSkill},
    {&Variables::alhaithamParticularFieldATKDMG,
     "Particular Field:Fetters of Phenomena Instance ATK DMG", Talent::elementalBurst},
    {&Variables::alhaithamParticularFieldEMDMG,
     "Particular Field:Fetters of Phenomena Instance EM DMG", Talent::elementalBurst},
};

// Dehya
constexpr TalentRead kDehyaReads[] = {
    {&Variables::dehyaIndomitableFlameDMG, "Molten Inferno:Indomitable Flame DMG",
     Talent::elementalSkill},
    {&Variables::dehyaRangingFlameDMG, "Molten Inferno:Ranging Flame DMG", Talent::elementalSkill},
    {&Variables::dehyaFieldATKDMG, "Molten Inferno:Field ATK DMG", Talent::elementalSkill},
    {&Variables::dehyaFieldHPBonus, "Molten Inferno:Field HP Bonus", Talent::elementalSkill},
    {&Variables::dehyaFlameManesFistATKDMG, "The Lioness' Bite: Flame-Mane's Fist ATK DMG",
     Talent::elementalBurst},
    {&Variables::dehyaFlameManesFistHPBonus, "The Lioness' Bite: Flame-Mane's Fist HP Bonus",
     Talent::elementalBurst},
    {&Variables::dehyaIncinerationDriveATKDMG, "The Lioness' Bite: Incineration Drive ATK DMG",
     Talent::elementalBurst},
    {&Variables::dehyaIncinerationDriveHPBonus, "The Lioness' Bite: Incineration Drive HP Bonus",
     Talent::elementalBurst},
};

// Noelle
constexpr TalentRead kNoelleReads[] = {
    {&Variables::noelleBreastplateDMG, "Breastplate DMG", Talent::elementalSkill},
    {&Variables::noelleBreastplateAbsorption, "Breastplate Absorption", Talent::elementalSkill},
    {&Variables::noelleBreastplateAbsorptionFix, "Breastplate Absorption Fix",
     Talent::elementalSkill},
    {&Variables::noelleBreastplateHealing, "Breastplate Healing", Talent::elementalSkill},
    {&Variables::noelleBreastplateHealingFix, "Breastplate Healing Fix", Talent::elementalSkill},
    {&Variables::noelleSweepingTimeBurstDMG, "Sweeping Time Burst DMG", Talent::elementalBurst},
    {&Variables::noelleSweepingTimeSkillDMG, "Sweeping Time Skill DMG", Talent::elementalBurst},
    {&Variables::noelleSweepingTimeATKBonus, "Sweeping Time ATK Bonus", Talent::elementalBurst},
};

// Jean
constexpr TalentRead kJeanReads[] = {
    {&Variables::jeanGaleBladeDMG, "Gale Blade DMG", Talent::elementalSkill},
    {&Variables::jeanDandelionBreezeBurstDMG, "Dandelion Breeze Burst DMG", Talent::elementalBurst},
    {&Variables::jeanDandelionBreezeFieldDMG, "Dandelion Breeze Field DMG", Talent::elementalBurst},
    {&Variables::jeanFieldActivationHealing, "Field Activation Healing", Talent::elementalBurst},
    {&Variables::jeanFieldActivationHealingFix, "Field Activation Healing Fix",
     Talent::elementalBurst},
    {&Variables::jeanContinuousRegeneration, "Continuous Regeneration", Talent::elementalBurst},
    {&Variables::jeanContinuousRegenerationFix, "Continuous Regeneration Fix",
     Talent::elementalBurst},
};

// Baizhu
constexpr TalentRead kBaizhuReads[] = {
    {&Variables::baizhuUniversalDiagnosisDMG, "Universal Diagnosis DMG", Talent::elementalSkill},
    {&Variables::baizhuUniversalDiagnosisHealing, "Universal Diagnosis Healing",
     Talent::elementalSkill},
    {&Variables::baizhuUniversalDiagnosisHealingFix, "Universal Diagnosis Healing Fix",
     Talent::elementalSkill},
    {&Variables::baizhuSpiritveinDMG, "Spiritvein DMG", Talent::elementalBurst},
    {&Variables::baizhuSeamlessShieldAbsorption, "Seamless Shield Absorption",
     Talent::elementalBurst},
    {&Variables::baizhuSeamlessShieldAbsorptionFix, "Seamless Shield Absorption Fix",
     Talent::elementalBurst},
    {&Variables::baizhuSeamlessShieldHealing, "Seamless Shield Healing", Talent::elementalBurst},
    {&Variables::baizhuSeamlessShieldHealingFix, "Seamless Shield Healing Fix",
     Talent::elementalBurst},
};

// Lyney
constexpr TalentRead kLyneyReads[] = {
    {&Variables::lyneyChargedAimShootDMG, "ChargedAimShootDMG", Talent::normalAttack},
    {&Variables::lyneyPropArrowDMG, "Prop Arrow DMG", Talent::normalAttack},
    {&Variables::lyneyGrinMalkinHatHP, "Grin-Malkin Hat HP", Talent::normalAttack},
    {&Variables::lyneyPyrotechnicStrikeDMG, "Pyrotechnic Strike DMG", Talent::normalAttack},
    {&Variables::lyneySpiritbreathThornDMG, "Spiritbreath Thorn DMG", Talent::normalAttack},
    {&Variables::lyneyBewilderingLightsDMG, "Bewildering Lights DMG", Talent::elementalSkill},
    {&Variables::lyneyBewilderingLightsBonus, "Bewildering Lights Bonus", Talent::elementalSkill},
    {&Variables::lyneyMiracleParadeDMG, "Wondrous Trick: Miracle Parade DMG",
     Talent::elementalBurst},
    {&Variables::lyneyExplosiveFireworkDMG, "Explosive Firework DMG", Talent::elementalBurst},
};

// Cyno's normal attack rows while Sacred Rite: Wolf's Swiftness is on and while it is off.
constexpr TalentRead kCynoWolfsSwiftnessReads[] = {
    {&Variables::natk1hitDMG, "Wolfs Swiftness 1hitDMG", Talent::elementalBurst},
    {&Variables::natk2hitDMG, "Wolfs Swiftness 2hitDMG", Talent::elementalBurst},
    {&Variables::natk3hitDMG, "Wolfs Swiftness 3hitDMG", Talent::elementalBurst},
    {&Variables::natk4hitDMG, "Wolfs Swiftness 4hitDMG", Talent::elementalBurst},
    {&Variables::natkChargedAttackDMG, "Wolfs Swiftness ChargedAttackDMG", Talent::elementalBurst},
};
// Lists exactly the results that kCynoWolfsSwiftnessReads lists, and the two must stay in step. A
// result found in only one of them would keep the value of the other state after the switch is
// turned.
constexpr TalentRead kCynoPlainReads[] = {
    {&Variables::natk1hitDMG, "1hitDMG", Talent::normalAttack},
    {&Variables::natk2hitDMG, "2hitDMG", Talent::normalAttack},
    {&Variables::natk3hitDMG, "3hitDMG", Talent::normalAttack},
    {&Variables::natk4hitDMG, "4hitDMG", Talent::normalAttack},
    {&Variables::natkChargedAttackDMG, "ChargedAttackDMG", Talent::normalAttack},
};

// Yae Miko's skill row at Sesshou Sakura levels 1 to 4.
constexpr TalentRead kSesshouSakuraLv1Reads[] = {
    {&Variables::yaeSesshouSakuraDMG, "Sesshou Sakura LV1 DMG", Talent::elementalSkill}};
// Two levels are at work here: the Sesshou Sakura level picks the row, the elemental skill level
// the column. At Sakura level 2 and skill level 9 the result is "Sesshou Sakura LV2 DMG" read at
// level 9.
constexpr TalentRead kSesshouSakuraLv2Reads[] = {
    {&Variables::yaeSesshouSakuraDMG, "Sesshou Sakura LV2 DMG", Talent::elementalSkill}};
// Writes the same result as the other Sakura arrays, so only one of them may be applied in a pass;
// a second would overwrite the first.
constexpr TalentRead kSesshouSakuraLv3Reads[] = {
    {&Variables::yaeSesshouSakuraDMG, "Sesshou Sakura LV3 DMG", Talent::elementalSkill}};
// The highest row there is. Levels above 4 also end here, through the clamp in
// sesshouSakuraReads().
constexpr TalentRead kSesshouSakuraLv4Reads[] = {
    {&Variables::yaeSesshouSakuraDMG, "Sesshou Sakura LV4 DMG", Talent::elementalSkill}};

// Must equal the id of Cyno's entry in characterReads. If the two differed, his main set would
// still be found by its key but the later test against this constant would fail, leaving hits 1 to
// 4 and the charged attack at old values.
constexpr std::string_view kCynoId = "10000071";
// Tied in the same way to Yae Miko's entry in characterReads, whose own rows leave out
// yaeSesshouSakuraDMG because it depends on the Sakura level.
constexpr std::string_view kYaeId = "10000058";

// The characters with talent tables, in the order their ids are compared. The ids are distinct,
// so the order decides nothing. Every other id, the custom character's included, writes nothing.
std::array<TalentReadSet, 29> characterReads{{
    {"10000049", {.hits = 5, .aimed = true, .plunges = true}, kYoimiyaReads},
    {"10000037", {.hits = 6, .aimed = true, .plunges = true}, kGanyuReads},
    {"10000002", {.hits = 5, .charged = true, .plunges = true}, kAyakaReads},
    {"10000052", {.hits = 5, .charged = true, .plunges = true}, kRaidenReads},
    {"10000046", {.hits = 6, .charged = true, .plunges = true}, kHutaoReads},
    {"10000051",
     {.hits = 5, .cyclicRow = "ChargedAttackSpinningDMG", .chargedFinal = true, .plunges = true},
     kEulaReads},
    {"10000057", {.hits = 4, .plunges = true}, kIttoReads},
    {"10000026", {.hits = 6, .charged = true, .plunges = true}, kXiaoReads},
    {"10000030", {.hits = 6, .charged = true, .plunges = true}, kZhongliReads},
    {"10000058", {.hits = 3, .charged = true, .plunges = true}, kYaeReads},
    {"10000066", {.hits = 5, .charged = true, .plunges = true}, kAyatoReads},
    {"10000023", {.hits = 5, .charged = true, .plunges = true}, kXianglingReads},
    {"10000025", {.hits = 5, .charged = true, .plunges = true}, kXingqiuReads},
    {"10000060", {.hits = 4, .aimed = true, .plunges = true}, kYelanReads},
    {"10000033", {.hits = 6, .aimed = true, .plunges = true}, kTartagliaReads},
    {"10000054", {.hits = 3, .charged = true, .plunges = true}, kKokomiReads},
    {"10000069", {.hits = 4, .aimed = true, .plunges = true}, kTighnariReads},
    {"10000070", {.hits = 3, .charged = true, .plunges = true}, kNilouReads},
    {"10000071", {.hits = 0, .plunges = true}, kCynoReads},
    {"10000073", {.hits = 4, .charged = true, .plunges = true}, kNahidaReads},
    {"10000042", {.hits = 5, .charged = true, .plunges = true}, kKeqingReads},
    {"10000031", {.hits = 5, .aimed = true, .plunges = true}, kFischlReads},
    {"10000075", {.hits = 3, .charged = true, .plunges = true}, kWandererReads},
    {"10000078", {.hits = 5, .charged = true, .plunges = true}, kAlhaithamReads},
    {"10000079",
     {.hits = 4, .cyclicRow = "ChargedAttackCyclicDMG", .chargedFinal = true, .plunges = true},
     kDehyaReads},
    {"10000034",
     {.hits = 4, .cyclicRow = "ChargedAttackCyclicDMG", .chargedFinal = true, .plunges = true},
     kNoelleReads},
    {"10000003", {.hits = 5, .charged = true, .plunges = true}, kJeanReads},
    {"10000082", {.hits = 4, .charged = true, .plunges = true}, kBaizhuReads},
    {"10000084", {.hits = 4, .aimed = true, .plunges = true}, kLyneyReads},
}};

// The empty braces mean no shared rows, so applying this set writes just its five own results.
// Plunges, the fifth hit and the skill rows come from Cyno's entry in characterReads, whatever the
// state.
TalentReadSet cynoWolfsSwiftness{kCynoId, {}, kCynoWolfsSwiftnessReads};
// Comes to the same reads as hits = 4 with charged = true. They are kept out of Cyno's main entry
// because there they would be written in both states. Each of the two sets resolves its rows on
// its own first use.
TalentReadSet cynoPlain{kCynoId, {}, kCynoPlainReads};

// Index is Sakura level minus 1, so the order of the four entries must not change. Each is a
// complete set with its own lookup, and a level that has not been used yet has no rows resolved.
std::array<TalentReadSet, 4> yaeSesshouSakura{{
    {kYaeId, {}, kSesshouSakuraLv1Reads},
    {kYaeId, {}, kSesshouSakuraLv2Reads},
    {kYaeId, {}, kSesshouSakuraLv3Reads},
    {kYaeId, {}, kSesshouSakuraLv4Reads},
}};

// The character buff panel keeps the Sesshou Sakura level within 1 to 4, but a pasted build
// record can carry any number; it reads the nearest of the four rows.
TalentReadSet& sesshouSakuraReads(const Variables& vars) {
    // The clamp must come before the subtraction below, as that result is used as an unchecked
    // index. Level 0 becomes 1 and gives index 0; level 7 becomes 4 and gives index 3. Naming the
    // type lets the field and the two literals be compared as one 64-bit type.
    const std::int64_t level = std::clamp<std::int64_t>(vars.yaesesshousakuralv, 1, 4);
    // Returned by reference, since the rows that apply() resolves must be kept in the shared set
    // for later passes.
    return yaeSesshouSakura[static_cast<std::size_t>(level - 1)];
}

}  // namespace

// Picks the current character's set by id, applies it, then applies one more set for the two
// characters with results that depend on a setting. Results are overwritten in place in pass.vars.
// A TalentTableError from a missing row is not caught here and reaches the caller.
void computeTalentMultipliers(const PassContext& pass) {
    Variables& vars = pass.vars;
    // Only looks at the id held in vars, so that field must not change before the last comparison
    // below. Applying a set is no danger to it, as the sets write double fields only.
    const std::string_view id = vars.currentcharacter;
    // Packed once, outside the search, so that the comparison with each entry is between two ready
    // keys.
    const util::PackedId key(id);
    // A plain walk through the 29 entries that stops at the first match. The iterator is not
    // const, because apply() may have to fill in the rows of the set it finds.
    const auto branch =
        std::find_if(characterReads.begin(), characterReads.end(),
                     [&key](const TalentReadSet& reads) { return reads.key() == key; });
    // Has to come before branch is used, as the end iterator must not be dereferenced. It also
    // returns before anything is written.
    if (branch == characterReads.end()) return;

    // Read once, so the main set and the additional set of the same pass see the same three
    // levels.
    const TalentLevels levels(pass.gs);
    // The results written here and those of the additional sets below do not overlap, so their
    // order does not affect the values. It matters on failure: if this call throws, the additional
    // set is not reached, and if the additional set throws, the values from this one are already
    // in place.
    branch->apply(levels, vars);
    // With the state on, natk1hitDMG is "Wolfs Swiftness 1hitDMG" at the burst level; with it off,
    // it is "1hitDMG" at the normal attack level. One of the two sets runs on each pass for Cyno,
    // so turning the switch replaces all five results at the next pass.
    if (id == kCynoId) {
        (vars.cynowolfswiftnessOn ? cynoWolfsSwiftness : cynoPlain).apply(levels, vars);
    } else if (id == kYaeId) {
        // The row is chosen anew on each pass, so a changed Sakura level takes effect at the next
        // one.
        sesshouSakuraReads(vars).apply(levels, vars);
    }
}

}  // namespace buildcalc
