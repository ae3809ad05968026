// The program-wide build values read and written directly by name (`variables.amos1On`): the
// inputs the panels and the build record set, the results of the calculation pass, and constant
// lookup tables by talent level and character level. Plain fields: no notification, no locking;
// everything runs on the main thread, and a writer asks for a recalculation itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// A table entry that remembers whether it was written as a whole number or with a fraction:
// the plain text form prints the two differently ("18" against "19.4"), and some readers use a
// whole entry as an integer.
class TableNumber {
  public:
    constexpr TableNumber(int whole) : value_(whole), whole_(true) {}
    constexpr TableNumber(double value) : value_(value), whole_(false) {}

    // Whether the entry was written as a whole number.
    constexpr bool isInt() const { return whole_; }
    // The entry as a double (exact for whole entries).
    constexpr double toDouble() const { return value_; }
    // The entry truncated toward zero.
    constexpr std::int64_t toInt() const { return static_cast<std::int64_t>(value_); }

    friend constexpr bool operator==(const TableNumber&, const TableNumber&) = default;

  private:
    double value_;
    bool whole_;
};

// A constant table over the consecutive keys firstKey() .. firstKey() + size() - 1. Keys come
// from editable or pasted values, so a lookup reports a missing key instead of inventing 0.
template <typename T, std::size_t N>
class KeyedTable {
  public:
    constexpr KeyedTable(std::int64_t firstKey, const std::array<T, N>& values)
        : firstKey_(firstKey), values_(values) {}

    // The entry for `key`, or no value when the table has no such key.
    constexpr std::optional<T> find(std::int64_t key) const {
        if (!contains(key)) return std::nullopt;
        return values_[static_cast<std::size_t>(key - firstKey_)];
    }
    // The entry for `key`, or for the nearest key the table has: a pasted build record can carry
    // levels and counts outside the editors' ranges, and they read the closest real entry.
    constexpr T nearest(std::int64_t key) const {
        static_assert(N > 0, "a table without entries has no nearest key");
        const std::int64_t last = firstKey_ + static_cast<std::int64_t>(N) - 1;
        const std::int64_t clamped = key < firstKey_ ? firstKey_ : (key > last ? last : key);
        return values_[static_cast<std::size_t>(clamped - firstKey_)];
    }
    // Whether the table has an entry for `key`.
    constexpr bool contains(std::int64_t key) const {
        // Compared without forming firstKey_ + N, which could overflow for extreme keys.
        return key >= firstKey_ && key - firstKey_ < static_cast<std::int64_t>(N);
    }
    constexpr std::int64_t firstKey() const { return firstKey_; }
    constexpr std::size_t size() const { return N; }

  private:
    std::int64_t firstKey_;
    std::array<T, N> values_;
};

// The entry for the nearest key as a double, whether the table holds numbers or table entries.
template <typename T, std::size_t N>
constexpr double nearestValue(const KeyedTable<T, N>& table, std::int64_t key) {
    const T found = table.nearest(key);
    if constexpr (std::is_same_v<T, TableNumber>) {
        return found.toDouble();
    } else {
        return static_cast<double>(found);
    }
}

struct Variables {
    // Id of the character being edited; every writer sets GlobalState's current character to
    // the same id in the same step.
    std::string currentcharacter = "10000037";

    // Team and manual inputs: stored in the build record under their own names (see
    // teamAndManualInputs()); the switch-off action clears every bool of this group.
    bool nahidaconstellation2On1 = false;
    bool nahidaconstellation2On2 = false;
    bool allthingsareoftheearthOn = false;
    bool deepwood4On = false;
    bool vsetOn = false;
    bool pyro2On = false;
    bool hydro2On = false;
    bool cryo2On = false;
    bool geo2On = false;
    bool dendro2On = false;
    bool dendro2p1On = false;
    bool dendro2p2On = false;
    bool zhonglieOn = false;
    bool dragonslayerOn = false;
    bool bennetqOn = false;
    bool bennetc1On = false;
    bool kujoeOn = false;
    bool kazuhatOn = false;
    bool superconductOn = false;
    bool tena4pOn = false;
    bool nob4pOn = false;
    bool raideneOn = false;
    bool goroue1On = false;
    bool goroue3On = false;
    bool goroutalentOn = false;
    bool shenheepressOn = false;
    bool shenheeholdOn = false;
    bool shenheqOn = false;
    bool yunjinqOn = false;
    bool yunjinc2On = false;
    bool monaqOn = false;
    bool faruzanqOn = false;
    bool faruzantalentOn = false;
    bool faruzanc6On = false;
    bool gorouc6On = false;
    bool kujouc6On = false;
    bool mikasOn = false;
    bool mikac6On = false;
    bool elegyfortheendbuffOn = false;
    bool freedomswornbuffOn = false;
    bool manualatkOn = false;
    bool manualbasicatkOn = false;
    bool manualatkpercentOn = false;
    bool manualhppercentOn = false;
    bool manualdefpercentOn = false;
    bool manualERpercentOn = false;
    bool manualCRpercentOn = false;
    bool manualCDpercentOn = false;
    bool manualEMOn = false;
    bool manualDMGpercentOn = false;
    bool manualresdebuffOn = false;
    std::int64_t bennetbasicatk = 500;
    std::int64_t kujobasicatk = 869;
    std::int64_t bennetqlv = 8;
    std::int64_t kujoelv = 8;
    std::int64_t kazuhaem = 800;
    std::int64_t raidenelv = 9;
    std::int64_t gorouelv = 8;
    std::int64_t shenheatk = 2700;
    std::int64_t shenheelv = 8;
    std::int64_t shenheqlv = 8;
    std::int64_t yunjinqlv = 8;
    std::int64_t yunjindef = 2000;
    std::int64_t yunjinpartynum = 3;
    std::int64_t monaqlv = 8;
    std::int64_t faruzanqlv = 8;
    std::int64_t faruzanbasicatk = 761;
    std::int64_t mikascount = 4;
    std::int64_t baizhuhp = 50000;
    std::int64_t elegyfortheendref = 1;
    std::int64_t freedomswornref = 1;
    std::int64_t manualatk = 0;
    std::int64_t manualbasicatk = 0;
    std::int64_t manualatkpercent = 0;
    std::int64_t manualhppercent = 0;
    std::int64_t manualdefpercent = 0;
    std::int64_t manualERpercent = 0;
    std::int64_t manualCRpercent = 0;
    std::int64_t manualCDpercent = 0;
    std::int64_t manualEM = 0;
    std::int64_t manualDMGpercent = 0;
    std::int64_t manualresdebuff = 0;
    // The custom character's attack multipliers, in percent.
    double manualnormalatk = 100.0;
    double manualchargedatk = 200.0;
    double manualplungeatk = 200.0;
    double manualelementalskill = 300.0;
    double manualelementalburst = 500.0;
    // The current character's own talent and constellation inputs: written only by the
    // character buff panel, not stored in the build record.
    bool aggravateOn = false;
    bool spreadOn = false;
    bool ganyuundividedheartOn = false;
    bool ganyuharmonyOn = false;
    bool yoimiyabonfiresOn = false;
    bool ayakaamatsumiOn = false;
    bool ayakakantenOn = false;
    bool ayakacryoinfusionOn = false;
    bool ayakac4On = false;
    bool ayakac6On = false;
    bool raidenc2On = false;
    bool hutaoc2On = false;
    bool hutaoc6On = false;
    bool hutaoparamitaOn = false;
    bool eulac1On = false;
    bool eulac4On = false;
    bool eulagrimheart1On = false;
    bool eulagrimheart2On = false;
    bool ittoroyaldescentOn = false;
    bool ittobloodlineOn = false;
    bool ittoc6On = false;
    bool xiaobaneofallevilOn = false;
    bool yaec2On = false;
    bool yaec4On = false;
    bool yaec6On = false;
    bool ayatoc1On = false;
    bool ayatoc2On = false;
    bool ayatoc6On = false;
    bool ayatosuiyuuOn = false;
    bool xianglingsuperhotOn = true;
    bool xianglingc1On = true;
    bool xianglingc2On = true;
    bool xianglingc6On = true;
    bool xingqiuraindropsOn = true;
    bool xingqiuc2On = true;
    bool xingqiuc4On = true;
    bool yelanadaptwitheaseOn = false;
    bool yelanc2On = false;
    bool yelanc4On = false;
    bool yelanc6On = false;
    bool kokominereidsascensionOn = false;
    bool kokomic1On = false;
    bool kokomic2On = false;
    bool kokomic6On = false;
    bool tighnarikeensightOn = false;
    bool tighnaric1On = false;
    bool tighnaric2On = false;
    bool tighnaric4p1On = false;
    bool tighnaric4p2On = false;
    bool tighnaric6On = false;
    bool nilouc1On = false;
    bool nilouc2On = false;
    bool nilouc4On = false;
    bool nilouc6On = false;
    bool niloudancingpetalsOn = true;
    bool niloudreamydanceOn = true;
    bool cynoc2On = false;
    bool cynowolfswiftnessOn = true;
    bool cynofeatherfallOn = true;
    bool cynoninebowsOn = true;
    bool nahidaillusoryheartOn = true;
    bool nahidacompassionOn = true;
    bool nahidaEMhighestOn = true;
    bool nahidac4On = false;
    bool nahidac6On = false;
    bool keqingelectroinfusionOn = true;
    bool keqingaristocraticdignityOn = true;
    bool keqingc1On = false;
    bool keqingc4On = false;
    bool keqingc6On = false;
    bool fischlstellarpredatorOn = true;
    bool fischlsinfulhexOn = true;
    bool fischlc1On = true;
    bool fischlc2On = true;
    bool fischlc4On = true;
    bool fischlc6On = true;
    bool wandererpyroOn = false;
    bool wanderercryoOn = false;
    bool wanderergalesOn = true;
    bool wandererc1On = false;
    bool wandererc2On = false;
    bool wandererc6On = false;
    bool alhaithammysterieslaidbareOn = true;
    bool alhaithamc2On = false;
    bool alhaithamc4On = false;
    bool alhaithamc6On = false;
    bool dehyac1On = false;
    bool dehyac2On = false;
    bool dehyac6On = false;
    bool noellesweepingtimeOn = true;
    bool noellec2On = true;
    bool noellec4On = true;
    bool noellec6On = true;
    bool jeanwindcompanionOn = true;
    bool jeanc1On = false;
    bool jeanc4On = false;
    bool baizhufivefortunes1On = false;
    bool baizhufivefortunes2On = true;
    bool baizhuc2On = false;
    bool baizhuc4On = false;
    bool baizhuc6On = false;
    bool lyneyperilousperformanceOn = false;
    bool lyneyconclusiveovationOn = false;
    bool lyneyc2On = false;
    bool lyneyc4On = false;
    bool lyneyc6On = false;
    std::int64_t lyneypropsurplusstack = 0;
    std::int64_t yoimiyatricksstack = 0;
    std::int64_t raidenresolvestack = 0;
    std::int64_t eulagrimheartstack = 1;
    std::int64_t eulaglacialstack = 0;
    std::int64_t xiaoconquerorDMGpercent = 25;
    std::int64_t xiaodissolutioneonDMGpercent = 0;
    std::int64_t zhongliresonantwavesstack = 1;
    std::int64_t yaesesshousakuralv = 1;
    std::int64_t ayatonamisenstack = 4;
    std::int64_t yelanpartynum = 1;
    std::int64_t yelanc4stack = 1;
    std::int64_t cynoc2stack = 1;
    std::int64_t nahidapyronum = 0;
    std::int64_t partyhighestEM = 0;
    std::int64_t nahidaskandhanum = 1;
    std::int64_t keqingc6stack = 1;
    std::int64_t wandererc2stack = 0;
    std::int64_t alhaithammirrornum = 0;
    std::int64_t alhaithamc2stack = 1;
    std::int64_t alhaithamc4stack = 1;
    std::int64_t dehyac6stack = 1;
    std::int64_t lyneypyronum = 0;
    std::int64_t lyneyc2stack = 1;
    // Seconds of Yelan's Adapt With Ease, 0 to 14: only her slider's position; the calculation
    // reads the percentage her slider derives from it.
    std::int64_t yelanadaptstack = 0;
    double yelanadaptDMGpercent = 1.0;
    // Weapon-passive inputs: set from the weapon id by the weapon switch, toggled and stacked in
    // the options panel; not stored in the build record.
    bool amos1On = true;
    bool amos2On = true;
    bool skywardharpOn = false;
    bool prototypecrescentOn = false;
    bool rustOn = false;
    bool jadecutterOn = false;
    bool thunderingpulse1On = false;
    bool thunderingpulse2On = false;
    bool foliarOn = false;
    bool magicguideOn = false;
    bool mistsplitterreforged1On = false;
    bool mistsplitterreforged2On = false;
    bool skywardblade1On = false;
    bool skywardblade2On = false;
    bool amenomakageuchiOn = false;
    bool blackclifflongswordOn = false;
    bool theblackswordOn = false;
    bool engulfinglightning1On = false;
    bool engulfinglightning2On = false;
    bool hunterOn = true;
    bool khajOn = true;
    bool wolfOn = false;
    bool skywardspine1On = false;
    bool skywardspine2On = false;
    bool primordialjadewingedspearOn = false;
    bool primordialjadewingedspearmaxOn = false;
    bool unforgedshieldOn = true;
    bool vortexshieldOn = true;
    bool hamayumiOn = true;
    bool deathmatch1On = false;
    bool deathmatch2On = false;
    bool dragonsbaneOn = false;
    bool brokenpinesOn = false;
    bool lowhpOn = false;
    bool reedsea1On = false;
    bool reedsea2On = false;
    bool reedsea3On = false;
    std::int64_t amosstack = 1;
    std::int64_t thunderingpulsestack = 2;
    std::int64_t atfdnum = 1;
    std::int64_t mistsplitterreforgedstack = 3;
    std::int64_t tulaytullahstack = 10;
    std::int64_t haranstack = 2;
    std::int64_t blackclifflongswordstack = 1;
    std::int64_t widsithsong = 1;
    std::int64_t khajstack = 3;
    std::int64_t scarletsandstack = 3;
    std::int64_t ironstingstack = 2;
    std::int64_t serpentstack = 5;
    std::int64_t kagurastack = 3;
    std::int64_t primordialjadewingedspearstack = 1;
    std::int64_t unforgedstack = 5;
    std::int64_t vortexstack = 5;
    std::int64_t polarstarstack = 4;
    std::int64_t lostprayerstack = 4;
    std::int64_t whiteblindstack = 4;
    std::int64_t thefirstgreatmagicstack = 1;
    // Artifact-set inputs: set from the two set slots by the set switch, toggled and stacked in
    // the options panel; not stored in the build record. The defaults match two "blizzard" slots.
    bool blizzard2On = true;
    bool blizzard4cryoOn = true;
    bool blizzard4frozenOn = true;
    bool troupe2On = false;
    bool troupe4On = false;
    bool royal2On = false;
    bool royal4On = false;
    bool gladiator2On = false;
    bool gladiator4On = false;
    bool maiden2On = false;
    bool maiden4On = false;
    bool thunderbird2On = false;
    bool thunderbird4On = false;
    bool thundersoother4On = false;
    bool reminiscenceofshime2On = false;
    bool reminiscenceofshime4On = false;
    bool witch2On = false;
    bool witch4On = false;
    bool tsuba2On = false;
    bool tsuba4On = false;
    bool pale2On = false;
    bool pale4On = false;
    bool husk2On = false;
    bool husk4On = false;
    bool blood2On = false;
    bool viridescent2On = false;
    bool tenacity2On = false;
    bool tenacity4On = false;
    bool archaic2On = false;
    bool bolide2On = false;
    bool bolide4On = false;
    bool echo2On = false;
    bool echo4On = false;
    bool vermillion2On = false;
    bool vermillion4On = false;
    bool heartofdepth2On = false;
    bool heartofdepth4On = false;
    bool oceanhued2On = false;
    bool oceanhued4On = false;
    bool glideddream2On = false;
    bool glideddream4On = false;
    bool deepwood2On = false;
    bool desert2On = false;
    bool desert4On = false;
    bool flower2On = false;
    bool flower4On = false;
    bool nymph2On = false;
    bool nymph4On = false;
    bool glow2On = false;
    bool glow4On = false;
    bool marechaussee2On = false;
    bool marechaussee4On = false;
    bool golden2On = false;
    bool golden4On = false;
    bool golden4offfieldOn = false;
    std::int64_t witchstack = 0;
    std::int64_t palestack = 2;
    std::int64_t huskstack = 4;
    std::int64_t vermillionstack = 4;
    std::int64_t glideddreamstack = 1;
    std::int64_t flowerstack = 4;
    std::int64_t nymphstack = 3;
    std::int64_t glowstack = 5;
    std::int64_t marechausseestack = 3;
    std::string artifactAset = "blizzard";
    std::string artifactBset = "blizzard";
    // Texts and flags kept for other subsystems: unreleased-content mode and the latest
    // artifact-score reply shown on the damage card.
    bool spoilermode = false;
    // The content server's reply at start-up: its version, whether it is newer than this
    // program, and the notification headline and text in the display language.
    std::string serverversion = "3.0";
    bool newversion = false;
    // Whether the version reply gave a version (the two above are the server's), and whether
    // the check failed: neither while it is under way.
    bool versionchecked = false;
    bool versioncheckfailed = false;
    std::string emergencynotice;
    std::string historynotice;
    std::string rankresult = "SSS";
    std::string rankallpt = "999";
    std::string rankstat1pt = "0";
    std::string rankstat2pt = "0";
    std::string rankstat3pt = "0";
    std::string rankstat4pt = "0";
    std::string rankstat5pt = "0";
    // The damage card's note, as its note field last left it; lasts for the run and is not part
    // of the build record.
    std::string cardnote;

    // Lookup tables by a supporting character's talent level (keys 1 to 15). Static and
    // constant: they never change, and resetting the inputs must not touch them.
    static constexpr KeyedTable<TableNumber, 15> bennetqlvtoratio{
        1, {56, 60.2, 64.4, 70, 74.2, 78.4, 84, 89.6, 95.2, 100.8, 106.4, 112, 119, 126, 133}};
    static constexpr KeyedTable<double, 15> kujoelvtoratio{
        1,
        {42.96, 46.18, 49.4, 53.7, 56.92, 60.14, 64.44, 68.74, 73.03, 77.33, 81.62, 85.92, 91.29,
         96.66, 102.03}};
    static constexpr KeyedTable<std::int64_t, 15> gorouelvtodef{
        1, {206, 222, 237, 258, 273, 289, 309, 330, 350, 371, 392, 412, 438, 464, 490}};
    static constexpr KeyedTable<double, 15> raidenelvtoratio{
        1, {0.22, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}};
    static constexpr KeyedTable<std::int64_t, 15> monaqlvtoratio{
        1, {42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 60, 60, 60, 60, 60}};
    static constexpr KeyedTable<TableNumber, 15> faruzanqlvtoratio{
        1, {18, 19.4, 20.7, 22.5, 23.8, 25.2, 27, 28.8, 30.6, 32.4, 34.2, 36, 38.3, 40.5, 42.8}};
    static constexpr KeyedTable<TableNumber, 15> shenheqlvtoratio{
        1, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15, 15}};
    static constexpr KeyedTable<double, 15> shenheelvtoratio{
        1,
        {45.66, 49.08, 52.5, 57.07, 60.49, 63.92, 68.48, 73.05, 77.62, 82.18, 86.75, 91.31, 97.02,
         102.73, 108.43}};
    static constexpr KeyedTable<double, 15> yunjinqlvtoratio{
        1,
        {32.16, 34.57, 36.98, 40.2, 42.61, 45.02, 48.24, 51.46, 54.67, 57.89, 61.1, 64.32, 68.34,
         72.36, 76.38}};
    // By the number of elemental types in the party (keys 1 to 4).
    static constexpr KeyedTable<TableNumber, 4> yunjinpartynumtoratio{1, {2.5, 5, 7.5, 11.5}};
    // Reaction base value by character level (keys 1 to 90).
    static constexpr KeyedTable<double, 90> electroReactionBaseBYlv{
        1,
        {
            8,   9,   9,   10,  11,  12,  12,  13,  16,  17,   // 1 to 10
            18,  20,  22,  23,  27,  29,  31,  34,  37,  40,   // 11 to 20
            42,  46,  48,  51,  53,  56,  59,  61,  64,  68,   // 21 to 30
            71,  75,  78,  81,  85,  88,  92,  96,  100, 104,  // 31 to 40
            108, 112, 117, 122, 128, 134, 141, 148, 155, 162,  // 41 to 50
            168, 175, 182, 189, 199, 208, 217, 226, 236, 246,  // 51 to 60
            257, 270, 283, 296, 312, 326, 340, 354, 368, 383,  // 61 to 70
            397, 412, 426, 439, 457, 473, 490, 506, 522, 538,  // 71 to 80
            555, 571, 588, 605, 627, 644, 663, 682, 703, 723,  // 81 to 90
        }};
    // Element DMG bonus by character level (clevelto...) and by weapon level (weaponto...).
    // Empty by design, so the results fed from them keep 0.0; they stay tables so the pass reads
    // them like every other lookup that may find nothing.
    static constexpr KeyedTable<double, 0> cleveltoPhysicalDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> cleveltoPyroDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> cleveltoCryoDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> cleveltoElectroDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> cleveltoAnemoDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> weapontoPyroDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> weapontoHydroDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> weapontoElectroDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> weapontoAnemoDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> weapontoGeoDMGpercent{1, {}};
    static constexpr KeyedTable<double, 0> weapontoDendroDMGpercent{1, {}};

    // Results of the calculation pass below: only the pass writes them, each run, and a value a
    // run does not reach keeps what it last held. Percentages are in percent (50.0 is 50 %).

    // Stat terms and totals: base values, weapon and level terms, bonuses, totals, DMG bonuses.
    std::int64_t charbasicatk = 0;
    std::int64_t basicdef = 0;
    std::int64_t basichp = 0;
    std::int64_t basicEM = 0;
    std::int64_t weaponEM = 0;
    std::int64_t totalEM = 0;
    std::int64_t bonusEM = 0;
    std::int64_t weaponbasicatk = 0;
    std::int64_t basicatk = 0;
    std::int64_t enemydefreduction = 0;
    bool anybuffOn = false;
    double clevelatkpercent = 0.0;
    double clevelhppercent = 0.0;
    double cleveldefpercent = 0.0;
    double clevelCRpercent = 5.0;
    double clevelPhysicalDMGpercent = 0.0;
    double clevelPyroDMGpercent = 0.0;
    double clevelHydroDMGpercent = 0.0;
    double clevelCryoDMGpercent = 0.0;
    double clevelElectroDMGpercent = 0.0;
    double clevelAnemoDMGpercent = 0.0;
    double clevelGeoDMGpercent = 0.0;
    double clevelDendroDMGpercent = 0.0;
    double weaponPhysicalDMGpercent = 0.0;
    double weaponPyroDMGpercent = 0.0;
    double weaponHydroDMGpercent = 0.0;
    double weaponCryoDMGpercent = 0.0;
    double weaponElectroDMGpercent = 0.0;
    double weaponAnemoDMGpercent = 0.0;
    double weaponGeoDMGpercent = 0.0;
    double weaponDendroDMGpercent = 0.0;
    double weaponCRpercent = 0.0;
    double bonusCRpercent = 0.0;
    double totalCRpercent = 0.0;
    double catchburstCRpercent = 0.0;
    double clevelCDpercent = 50.0;
    double weaponCDpercent = 0.0;
    double bonusCDpercent = 0.0;
    double totalCDpercent = 0.0;
    double weaponhppercent = 0.0;
    double weaponpercenthp = 0.0;
    double weaponatkpercent = 0.0;
    double weaponpercentatk = 0.0;
    double weapondefpercent = 0.0;
    double weaponpercentdef = 0.0;
    double weaponERpercent = 0.0;
    double bonusatk = 0.0;
    double totalatk = 0.0;
    double bonusdef = 0.0;
    double bonusERpercent = 0.0;
    double totaldef = 0.0;
    double clevelERpercent = 0.0;
    double totalERpercent = 0.0;
    double bonushp = 0.0;
    double totalhp = 0.0;
    double normalatkDMGpercent = 0.0;
    double chargedatkDMGpercent = 0.0;
    double plungeatkDMGpercent = 0.0;
    double amosDMGpercent = 0.0;
    double physicalDMGpercent = 0.0;
    double pyroDMGpercent = 0.0;
    double hydroDMGpercent = 0.0;
    double cryoDMGpercent = 0.0;
    double electroDMGpercent = 0.0;
    double anemoDMGpercent = 0.0;
    double geoDMGpercent = 0.0;
    double dendroDMGpercent = 0.0;
    double elementalburstDMGpercent = 0.0;
    double elementalskillDMGpercent = 0.0;
    double allDMGpercent = 0.0;
    double shieldstrengthpercent = 0.0;
    double healingbonuspercent = 0.0;
    double clevelhealingpercent = 0.0;
    double incominghealingpercent = 0.0;
    // Elemental Mastery taken from the party for one character's passive.
    std::int64_t nahidahighestEM = 0;
    // Normal Attack multipliers of the current character at its Normal Attack talent level.
    double natk1hitDMG = 0.0;
    double natk2hitDMG = 0.0;
    double natk3hitDMG = 0.0;
    double natk4hitDMG = 0.0;
    double natk5hitDMG = 0.0;
    double natk6hitDMG = 0.0;
    double natkAimShootDMG = 0.0;
    double yoimiyaChargedAimShootDMG = 0.0;
    double ganyuChargedAimShootDMG = 0.0;
    double yelanChargedAimShootDMG = 0.0;
    double tartagliaChargedAimShootDMG = 0.0;
    double tighnariChargedAimShootDMG = 0.0;
    double natkPlungeDMG = 0.0;
    double natkLPlungeDMG = 0.0;
    double natkHPlungeDMG = 0.0;
    double natkChargedAttackDMG = 0.0;
    double natkChargedAttackCyclicDMG = 0.0;
    double natkChargedAttackFinalDMG = 0.0;
    // Talent values of the current character and the values derived from them; a character's
    // values keep their last numbers while another character is current.
    double ganyuFrostflakeArrowDMG = 0.0;
    double ganyuFrostflakeArrowBloomDMG = 0.0;
    double ganyuTrailoftheQilinDMG = 0.0;
    double ganyuCelestialShowerDMG = 0.0;
    double ganyuTrailoftheQilinHPvalue = 0.0;
    double yoimiyaKindlingArrowDMG = 0.0;
    double yoimiyaTeikaFireDanceBonus = 0.0;
    double yoimiyaRyukinSaxifrageDMG = 0.0;
    double yoimiyaAurousBlazeDMG = 0.0;
    double ayakaHyoukaDMG = 0.0;
    double ayakaSoumetsuCuttingDMG = 0.0;
    double ayakaSoumetsuBloomDMG = 0.0;
    double raidentranscendence = 0.0;
    double raidentranscendencebuff = 0.0;
    double raidentranscendenceco = 0.0;
    double raidenMusounohitotachiDMG = 0.0;
    double raidenMusoushinsetsu1hitDMG = 0.0;
    double raidenMusoushinsetsu2hitDMG = 0.0;
    double raidenMusoushinsetsu3hitDMG = 0.0;
    double raidenMusoushinsetsu4hitDMG = 0.0;
    double raidenMusoushinsetsu5hitDMG = 0.0;
    double raidenMusoushinsetsuChargedAttackDMG = 0.0;
    double raidenMusoushinsetsuPlungeDMG = 0.0;
    double raidenMusoushinsetsuHPlungeDMG = 0.0;
    double raidenMusoushinsetsuLPlungeDMG = 0.0;
    double raidenResolveBonusInit = 0.0;
    double raidenResolveBonus = 0.0;
    double raidenEnergyRestorationbonus = 0.0;
    double raidenEnergyRestorationtotal = 0.0;
    double hutaoBloodBlossomDMG = 0.0;
    double hutaoSpiritSootherDMG = 0.0;
    double hutaoSpiritSootherLowHPDMG = 0.0;
    double eulaIcetideVortexPressDMG = 0.0;
    double eulaIcetideVortexHoldDMG = 0.0;
    double eulaIcewhirlBrandDMG = 0.0;
    double eulaIcetideRESDecrease = 0.0;
    double eulaGlacialIlluminationDMG = 0.0;
    double eulaLightfallSwordBaseDMG = 0.0;
    double eulaLightfallSwordPerStackDMG = 0.0;
    double ittoAratakiKesagiriComboSlashDMG = 0.0;
    double ittoAratakiKesagiriFinalSlashDMG = 0.0;
    double ittoSaichimonjiSlashDMG = 0.0;
    double ittoAkaushiBurstDMG = 0.0;
    double ittoRoyalDescentDEF2ATK = 0.0;
    double xiaoLemniscaticWindCyclingDMG = 0.0;
    double xiaoBaneofAllEvilDMGBonus = 0.0;
    double zhongliStoneStelePressDMG = 0.0;
    double zhongliStoneSteleHoldDMG = 0.0;
    double zhongliResonanceDMG = 0.0;
    double zhongliPlanetBefallDMG = 0.0;
    double zhongliShieldAbsorption = 0.0;
    double yaeSesshouSakuraDMG = 0.0;
    double yaeTenkoKenshinDMG = 0.0;
    double yaeTenkoThunderboltDMG = 0.0;
    double ayatoShunsuiken1hitDMG = 0.0;
    double ayatoShunsuiken2hitDMG = 0.0;
    double ayatoShunsuiken3hitDMG = 0.0;
    double ayatoNamisenDMGBonus = 0.0;
    double ayatoWaterIllusionDMG = 0.0;
    double ayatoBloomwaterBladeDMG = 0.0;
    double ayatoSuiyuuNormalATKDMGBonus = 0.0;
    double xianglingGuobaAttackDMG = 0.0;
    double xianglingPyronadoDMG = 0.0;
    double xianglingPyronado1hitSwingDMG = 0.0;
    double xianglingPyronado2hitSwingDMG = 0.0;
    double xianglingPyronado3hitSwingDMG = 0.0;
    double xingqiuFatalRainscreen1hitDMG = 0.0;
    double xingqiuFatalRainscreen2hitDMG = 0.0;
    double xingqiuRaincutterDMG = 0.0;
    double yelanBreakthroughBarbDMG = 0.0;
    double yelanLingeringLifelineDMG = 0.0;
    double yelanDepthClarionDiceDMG = 0.0;
    double yelanExquisiteThrowDMG = 0.0;
    double tartagliaRagingTideStanceChangeDMG = 0.0;
    double tartagliaRagingTide1hitDMG = 0.0;
    double tartagliaRagingTide2hitDMG = 0.0;
    double tartagliaRagingTide3hitDMG = 0.0;
    double tartagliaRagingTide4hitDMG = 0.0;
    double tartagliaRagingTide5hitDMG = 0.0;
    double tartagliaRagingTide6hitDMG = 0.0;
    double tartagliaRagingTideChargedAttackDMG = 0.0;
    double tartagliaRiptideFlashDMG = 0.0;
    double tartagliaRiptideBurstDMG = 0.0;
    double tartagliaRiptideSlashDMG = 0.0;
    double tartagliaRiptideBlastDMG = 0.0;
    double tartagliaHavocObliterationMeleeDMG = 0.0;
    double tartagliaHavocObliterationRangedDMG = 0.0;
    double kokomiKurageDMG = 0.0;
    double kokomiKurageHealing = 0.0;
    double kokomiNereidsAscensionDMG = 0.0;
    double kokomiNereidsAscensionNormalAttackDMGBonus = 0.0;
    double kokomiNereidsAscensionChargedAttackDMGBonus = 0.0;
    double kokomiNereidsAscensionKurageDMGBonus = 0.0;
    double kokomiNereidsAscensionHealing = 0.0;
    double tighnariWreathArrowDMG = 0.0;
    double tighnariClusterbloomArrowDMG = 0.0;
    double tighnariVijnanaPhalaMineDMG = 0.0;
    double tighnariTanglevineShaftDMG = 0.0;
    double tighnariSecondaryTanglevineShaftDMG = 0.0;
    double nilouDanceofHaftkarsvarDMG = 0.0;
    double nilouSwordDance1HitDMG = 0.0;
    double nilouSwordDance2HitDMG = 0.0;
    double nilouWhirlingSteps1HitDMG = 0.0;
    double nilouWhirlingSteps2HitDMG = 0.0;
    double nilouLuminousIllusionDMG = 0.0;
    double nilouWaterWheelDMG = 0.0;
    double nilouDanceofAbzendegiDMG = 0.0;
    double nilouLingeringAeonDMG = 0.0;
    double cynoChasmicSoulfarerDMG = 0.0;
    double cynoMortuaryRiteDMG = 0.0;
    double nahidaAllSchemestoKnowPressDMG = 0.0;
    double nahidaAllSchemestoKnowHoldDMG = 0.0;
    double nahidaTriKarmaPurificationATKDMG = 0.0;
    double nahidaTriKarmaPurificationEMDMG = 0.0;
    double nahidaIllusoryHeart1PyroDMGBonus = 0.0;
    double nahidaIllusoryHeart2PyroDMGBonus = 0.0;
    double keqingLightningStilettoDMG = 0.0;
    double keqingStellarRestorationSlashingDMG = 0.0;
    double keqingThunderclapSlashDMG = 0.0;
    double keqingStarwardSwordFirstAttackDMG = 0.0;
    double keqingStarwardSwordConsecutiveSlashDMG = 0.0;
    double keqingStarwardSwordLastAttackDMG = 0.0;
    double fischlChargedAimShootDMG = 0.0;
    double fischlOzATKDMG = 0.0;
    double fischlOzSummoningDMG = 0.0;
    double fischlFallingThunderDMG = 0.0;
    double wandererHanegaSongoftheWindDMG = 0.0;
    double wandererKuugoFushoudanDMG = 0.0;
    double wandererKuugoToufukaiDMG = 0.0;
    double wandererKyougenFiveCeremonialPlaysDMG = 0.0;
    double alhaithamRushATKDMG = 0.0;
    double alhaithamRushEMDMG = 0.0;
    double alhaithamMirrorProjectionATKDMG = 0.0;
    double alhaithamMirrorProjectionEMDMG = 0.0;
    double alhaithamParticularFieldATKDMG = 0.0;
    double alhaithamParticularFieldEMDMG = 0.0;
    double dehyaIndomitableFlameDMG = 0.0;
    double dehyaRangingFlameDMG = 0.0;
    double dehyaFieldATKDMG = 0.0;
    double dehyaFieldHPBonus = 0.0;
    double dehyaFlameManesFistATKDMG = 0.0;
    double dehyaFlameManesFistHPBonus = 0.0;
    double dehyaIncinerationDriveATKDMG = 0.0;
    double dehyaIncinerationDriveHPBonus = 0.0;
    double noelleBreastplateDMG = 0.0;
    double noelleBreastplateAbsorption = 0.0;
    double noelleBreastplateAbsorptionFix = 0.0;
    double noelleBreastplateHealing = 0.0;
    double noelleBreastplateHealingFix = 0.0;
    double noelleSweepingTimeBurstDMG = 0.0;
    double noelleSweepingTimeSkillDMG = 0.0;
    double noelleSweepingTimeATKBonus = 0.0;
    double jeanGaleBladeDMG = 0.0;
    double jeanDandelionBreezeBurstDMG = 0.0;
    double jeanDandelionBreezeFieldDMG = 0.0;
    double jeanFieldActivationHealing = 0.0;
    double jeanFieldActivationHealingFix = 0.0;
    double jeanContinuousRegeneration = 0.0;
    double jeanContinuousRegenerationFix = 0.0;
    double baizhuUniversalDiagnosisDMG = 0.0;
    double baizhuUniversalDiagnosisHealing = 0.0;
    double baizhuUniversalDiagnosisHealingFix = 0.0;
    double baizhuSpiritveinDMG = 0.0;
    double baizhuSeamlessShieldAbsorption = 0.0;
    double baizhuSeamlessShieldAbsorptionFix = 0.0;
    double baizhuSeamlessShieldHealing = 0.0;
    double baizhuSeamlessShieldHealingFix = 0.0;
    double lyneyChargedAimShootDMG = 0.0;
    double lyneyPropArrowDMG = 0.0;
    double lyneyGrinMalkinHatHPvalue = 0.0;
    double lyneyPyrotechnicStrikeDMG = 0.0;
    double lyneySpiritbreathThornDMG = 0.0;
    double lyneyBewilderingLightsDMG = 0.0;
    double lyneyBewilderingLightsBonus = 0.0;
    double lyneyMiracleParadeDMG = 0.0;
    double lyneyExplosiveFireworkDMG = 0.0;
    // Extra hits of weapon passives: no crit, expected value, crit; "cryo" hits are against
    // Cryo-affected enemies.
    double skywardharpdmgnc = 0.0;
    double skywardharpdmgexp = 0.0;
    double skywardharpdmgc = 0.0;
    double skywardpridedmgnc = 0.0;
    double skywardpridedmgexp = 0.0;
    double skywardpridedmgc = 0.0;
    double skywardatlasdmgnc = 0.0;
    double skywardatlasdmgexp = 0.0;
    double skywardatlasdmgc = 0.0;
    double snowtombdmgnc = 0.0;
    double snowtombdmgexp = 0.0;
    double snowtombdmgc = 0.0;
    double snowtombcryodmgnc = 0.0;
    double snowtombcryodmgexp = 0.0;
    double snowtombcryodmgc = 0.0;
    double sealorddmgnc = 0.0;
    double sealorddmgexp = 0.0;
    double sealorddmgc = 0.0;
    double theviridescenthuntdmgnc = 0.0;
    double theviridescenthuntdmgexp = 0.0;
    double theviridescenthuntdmgc = 0.0;
    double dragonspinedmgnc = 0.0;
    double dragonspinedmgexp = 0.0;
    double dragonspinedmgc = 0.0;
    double dragonspinecryodmgnc = 0.0;
    double dragonspinecryodmgexp = 0.0;
    double dragonspinecryodmgc = 0.0;
    double crescentpikedmgnc = 0.0;
    double crescentpikedmgexp = 0.0;
    double crescentpikedmgc = 0.0;
    double skywardbladedmgnc = 0.0;
    double skywardbladedmgexp = 0.0;
    double skywardbladedmgc = 0.0;
    double skywardspinedmgnc = 0.0;
    double skywardspinedmgexp = 0.0;
    double skywardspinedmgc = 0.0;
    // Reaction multipliers, Elemental Mastery bonuses (as fractions) and reaction damages.
    double overloadedmultiplier = 0.0;
    double superconductmultiplier = 0.0;
    double electrochargedmultiplier = 0.0;
    double shatteredmultiplier = 0.0;
    double swirlmultiplier = 0.0;
    double vaporizemultiplier = 0.0;
    double meltmultiplier = 0.0;
    double aggravatemultiplier = 0.0;
    double spreadmultiplier = 0.0;
    double bloommultiplier = 0.0;
    double bountifulcoremultiplier = 0.0;
    double hyperbloommultiplier = 0.0;
    double burgeonmultiplier = 0.0;
    double burningmultiplier = 0.0;
    double amplifyingEMbonus = 0.0;
    double transformativeEMbonus = 0.0;
    double catalyzeEMbonus = 0.0;
    double overloadedDMG = 0.0;
    double superconductDMG = 0.0;
    double bloomDMG = 0.0;
    double bountifulcoreDMG = 0.0;
    double hyperbloomDMG = 0.0;
    double burgeonDMG = 0.0;
    double burningDMG = 0.0;
    double electrochargedDMG = 0.0;
    double shatteredDMG = 0.0;
    double swirlpyroDMG = 0.0;
    double swirlcryoDMG = 0.0;
    double swirlhydroDMG = 0.0;
    double swirlelectroDMG = 0.0;
    double seadyedfoamDMG = 0.0;
    // Intermediate values used only inside the pass and the damage formula.
    // Written with the base stats.
    std::int64_t nahidacompassionEM = 0;
    // Damage multipliers of the enemy's resistance per element.
    double physicalresmultiplier = 10.0;
    double pyroresmultiplier = 10.0;
    double hydroresmultiplier = 10.0;
    double dendroresmultiplier = 10.0;
    double electroresmultiplier = 10.0;
    double anemoresmultiplier = 10.0;
    double cryoresmultiplier = 10.0;
    double georesmultiplier = 10.0;
    // Talent-table terms of the derived heal, shield and HP values.
    double ganyuTrailoftheQilinHP = 0.0;
    double raidenMusouIsshinEnergyRestoration = 0.0;
    double zhongliShieldBaseAbsorption = 0.0;
    double zhongliAdditionalShieldAbsorption = 0.0;
    double kokomiKurageRegeneration = 0.0;
    double kokomiKurageRegenerationPlus = 0.0;
    double kokomiNereidsAscensionRegeneration = 0.0;
    double kokomiNereidsAscensionRegenerationPlus = 0.0;
    double lyneyGrinMalkinHatHP = 0.0;
    // Flat damage added by Aggravate and Spread, each with two Elemental Mastery variants.
    double aggravateflatDMG = 0.0;
    double aggravateflatDMGem100 = 0.0;
    double aggravateflatDMGem23 = 0.0;
    double spreadflatDMG = 0.0;
    double spreadflatDMGem100 = 0.0;
    double spreadflatDMGem23 = 0.0;

    // Whether `id` is the character being edited.
    bool currentCharacterIs(std::string_view id) const { return currentcharacter == id; }
};

// The one instance the whole program reads and writes.
extern Variables variables;

// A numeric or switch input variable under its build-record name, with its field in Variables.
struct VariableField {
    using Member = std::variant<bool Variables::*, std::int64_t Variables::*, double Variables::*>;
    std::string_view name;
    Member member;
};

// The 87 team buffs, manual adjustments and custom-character multipliers that the build record
// stores, in the record's member order; names are unique and equal the field names.
std::span<const VariableField> teamAndManualInputs();

// A switch that counts toward "some buff is on". A supporting character's buff does not count
// while that same character is the one being edited (exceptForCharacter, empty when always).
struct BuffSwitch {
    std::string_view name;
    bool Variables::*member;
    std::string_view exceptForCharacter;
};

// The 50 team and manual switches that make the calculation report an active buff; the
// build's own set, weapon-passive and character switches are not among them.
std::span<const BuffSwitch> anyBuffSwitches();
