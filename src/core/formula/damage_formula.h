// The damage formula of one hit: sections of stats, extra bonuses, the element's and the attack
// kind's extras, crit, DEF and resistance, read from the results of the calculation pass.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/game/element_type.h"

class GlobalState;
struct Variables;

namespace helper {

// The stat a section scales with; `other` stands for any key the formula does not know.
enum class SectionStat { allatk, alldef, allHP, allEM, fix, other };

// The section key of a stat ("allatk", ..., "fix"); "" for `other`.
std::string_view sectionStatKey(SectionStat stat);
// The stat named exactly `key`; `other` for any other text.
SectionStat sectionStatFromKey(std::string_view key);

// One scaling term of a hit: `ratio` percent of the stat named by `type`, or for "fix" the amount
// itself. The key is resolved once here so the formula never compares text.
class BaseSectionItem {
  public:
    // Keeps `type` as given; an unknown key makes a section that adds nothing.
    BaseSectionItem(double ratio, std::string_view type)
        : ratio_(ratio), stat_(sectionStatFromKey(type)), type_(type) {}
    BaseSectionItem(double ratio, SectionStat stat)
        : ratio_(ratio), stat_(stat), type_(sectionStatKey(stat)) {}

    double ratio() const { return ratio_; }
    const std::string& type() const { return type_; }
    SectionStat stat() const { return stat_; }

  private:
    double ratio_;
    SectionStat stat_;
    std::string type_;
};

// The attack kind of a hit; `other` takes no kind bonus and no kind extras.
enum class AttackKind { normal, charged, plunge, skill, burst, other };
// Which value of the hit: non-crit, expectation over the crit rate, or crit.
enum class DamageMode { nonCrit, expectation, crit };
// The comparison words of the panel analysis: each changes one term of the formula so a row can
// be compared with the same row without it. `none` changes nothing.
enum class BonusWord { none, atk10, atk58, cr10, cr39, cd10, cd78, dmg10, em100, em23 };

// The nine comparison words in the order of BonusWord (none excluded).
inline constexpr std::array<std::string_view, 9> kComparisonWords{
    "atk10", "atk58", "cr10", "cr39", "cd10", "cd78", "dmg10", "em100", "em23"};

// The element of an element word ("pyro" ... "physical"); diy, which deals nothing, for any other
// word.
ElementType damageElementFromWord(std::string_view word);
// "normal", "charged", "plunge", "skill", "burst"; `other` for any other word.
AttackKind attackKindFromWord(std::string_view word);
// "nc", "exp", "c"; any other word counts as non-crit, which is what the formula does with it.
DamageMode damageModeFromWord(std::string_view word);
// One of kComparisonWords; `none` for any other text, "" included.
BonusWord bonusWordFromText(std::string_view text);

// The optional arguments of a hit. `bonusstring` is a view: keep the text alive for the call.
struct DamageOptions {
    double alonebonusCD = 0.0;          // extra crit DMG % of this hit
    double alonebonusCR = 0.0;          // extra crit rate % of this hit
    std::string_view bonusstring = "";  // a comparison word, or any other text for none
    double ignoreDef = 0.0;             // percent of the enemy's DEF this hit ignores
    bool ignorereaction = false;        // leave out the Aggravate and Spread flat damage
};

// The damage of one hit computed from `vars` and the build `gs`; changes nothing and allocates
// nothing. Element diy gives 0.
double calcDMG(const Variables& vars, const GlobalState& gs,
               std::span<const BaseSectionItem> sections, std::span<const double> bonuses,
               ElementType element, AttackKind kind, DamageMode mode,
               const DamageOptions& options = {});

// As above, with the element, kind and mode given as their words; allocates nothing.
double calcDMG(const Variables& vars, const GlobalState& gs,
               std::span<const BaseSectionItem> sections, std::span<const double> bonuses,
               std::string_view element, std::string_view kind, std::string_view mode,
               const DamageOptions& options = {});

// Width in logical pixels of a value's bar at a bar scale of 1 to 10 (10 is natural size):
// value / 50 x scale / 10. Never negative: a bar cannot be drawn narrower than nothing.
double barWidth(double value, std::int64_t scale);

}  // namespace helper
