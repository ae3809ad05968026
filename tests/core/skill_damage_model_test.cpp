// The panel's cards for a character, evaluated against a build of the test's own: which cards
// and blocks show, where the common gaps fall, variant labels, the weapon rows and the reaction
// card, and what shows before any calculation.
#include "core/components/skill_damage/skill_damage_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace {

using namespace skill_damage;
using V = Variables;

// One line per shown entry: "gap 10", "row <label>", "tile", "title <label>", "child <label>"
// (tile children's gaps as "child gap 10").
std::vector<std::string> outline(const Card& card) {
    // Lines follow the order of the card's entries, and a tile's titles and children come straight
    // after the tile's own line, so comparing two lists checks order as well as content.
    std::vector<std::string> lines;
    // Shared by card-level and child gaps, so a height of 10 reads "gap 10" in both and the "child
    // " prefix alone tells them apart.
    const auto gapText = [](const EvaluatedGap& gap) {
        return "gap " + util::noDecimalText(gap.height);
    };
    for (const EvaluatedEntry& entry : card.entries) {
        if (const auto* row = std::get_if<EvaluatedRow>(&entry)) {
            lines.push_back("row " + labelString(row->label));
        } else if (const auto* gap = std::get_if<EvaluatedGap>(&entry)) {
            lines.push_back(gapText(*gap));
        } else {
            // std::get throws if the entry is not a tile, so a new kind of entry would fail the
            // test here instead of being left out of the outline.
            const auto& tile = std::get<EvaluatedTile>(entry);
            // A tile that starts open gets its own text, so each plain "tile" in an expected list
            // also asserts that the tile starts closed.
            lines.push_back(tile.startsOpen ? "open tile" : "tile");
            for (const EvaluatedRow& title : tile.title) {
                lines.push_back("title " + labelString(title.label));
            }
            for (const EvaluatedTileChild& child : tile.children) {
                if (const auto* childRow = std::get_if<EvaluatedRow>(&child)) {
                    lines.push_back("child " + labelString(childRow->label));
                } else {
                    lines.push_back("child " + gapText(std::get<EvaluatedGap>(child)));
                }
            }
        }
    }
    return lines;
}

// Only the lines that are not tile children, to read a card's frame.
std::vector<std::string> frame(const Card& card) {
    std::vector<std::string> lines;
    for (const std::string& line : outline(card)) {
        // Card-level rows begin with "row ", so a row whose label itself started with "child" or
        // "title" would still be kept. Gaps inside tiles read "child gap 10" and drop out here.
        if (!line.starts_with("child") && !line.starts_with("title")) lines.push_back(line);
    }
    return lines;
}

// Flattens all cards into one list in display order, a tile's titles before its children. The
// pointers refer into the model, so it must outlive them; the returned vector itself may be
// discarded.
std::vector<const EvaluatedRow*> allRows(const SkillDamageModel& model) {
    std::vector<const EvaluatedRow*> rows;
    for (const Card& card : model.cards) {
        for (const EvaluatedEntry& entry : card.entries) {
            if (const auto* row = std::get_if<EvaluatedRow>(&entry)) rows.push_back(row);
            if (const auto* tile = std::get_if<EvaluatedTile>(&entry)) {
                for (const EvaluatedRow& title : tile->title) rows.push_back(&title);
                for (const EvaluatedTileChild& child : tile->children) {
                    // Gaps among the children are skipped.
                    if (const auto* r = std::get_if<EvaluatedRow>(&child)) rows.push_back(r);
                }
            }
        }
    }
    return rows;
}

// Compares the whole label, numbers included, and returns the first match in display order. A
// label such as "Melt:(150.0%)" can occur in several tiles, so reach a particular one through its
// tile instead. Returns null when nothing matches.
const EvaluatedRow* findRow(const SkillDamageModel& model, const std::string& label) {
    for (const EvaluatedRow* row : allRows(model)) {
        if (labelString(row->label) == label) return row;
    }
    return nullptr;
}

// Returns a reference into the model. With a temporary model it is valid only until the end of the
// full expression, which is enough when outline() copies the text out at once.
const Card& cardNamed(const SkillDamageModel& model, std::string_view key) {
    for (const Card& card : model.cards) {
        if (card.key == key) return card;
    }
    // An absent card throws with its key in the message, so a comparison with an empty list passes
    // only if the card exists and has no entries.
    throw std::out_of_range(std::string(key));
}

// googletest creates a new fixture object for each TEST_F, so values set in one test do not reach
// the next. Within a test, v and gs keep whatever was set across several build() calls.
class SkillDamageModelTest : public ::testing::Test {
  protected:
    // Changes nothing in v but the current character, so results and flags set beforehand go into
    // the model.
    SkillDamageModel build(const std::string& character) {
        v.currentcharacter = character;
        return buildSkillDamageModel({v, gs});
    }

    Variables v{};
    // GlobalState is constructed with a callable; the tests give it one that does nothing.
    GlobalState gs{[] {}};
};

TEST(SkillDamagePanel, HasAFixedHeightOnlyInWindowsWiderThan1200) {
    // The limit is exclusive: exactly 1200 gives no fixed height, while 1200.5 already returns the
    // 850 passed in, unchanged.
    EXPECT_EQ(panelHeight(1200, 850.0), std::nullopt);
    EXPECT_EQ(panelHeight(800, 850.0), std::nullopt);
    EXPECT_EQ(panelHeight(1200.5, 850.0), std::optional<double>(850.0));
    EXPECT_EQ(panelHeight(1201, 850.0), std::optional<double>(850.0));
}

TEST_F(SkillDamageModelTest, FourCharactersHaveNoBurstCard) {
    const std::vector<std::string> all = {"Normal ATK DMG Panel", "Elemental Skill Panel",
                                          "Elemental Burst Panel", "Elemental Reactions Panel"};
    const std::vector<std::string> withoutBurst = {"Normal ATK DMG Panel", "Elemental Skill Panel",
                                                   "Elemental Reactions Panel"};
    // The list holds the four characters without the card and five that have it, one of them the
    // custom character, so both outcomes are exercised.
    for (const char* character : {"10000057", "10000026", "10000071", "10000073", "10000037",
                                  "10000049", "10000002", "diy", "10000047"}) {
        std::vector<std::string> headings;
        for (const Card& card : build(character).cards) headings.push_back(card.headingKey);
        // Spelled out here and not taken from showsBurstCard, so that the function and the model
        // are each checked against an independent list.
        const bool leftOut =
            std::set<std::string>{"10000057", "10000026", "10000071", "10000073"}.contains(
                character);
        EXPECT_EQ(headings, leftOut ? withoutBurst : all) << character;
        // The function must agree with the cards actually built, or code that asks it would expect
        // a card that is not there.
        EXPECT_EQ(showsBurstCard(character), !leftOut) << character;
    }
}

TEST_F(SkillDamageModelTest, CommonGapsFallBeforeOrAfterTheCharactersBlocks) {
    struct Case {
        const char* character;
        std::vector<std::string> normal;
        std::vector<std::string> skill;
        std::vector<std::string> burst;
    };
    // The lists hold what frame() keeps, with tile contents left out. Nothing is set in v but the
    // character, so the numbers in the labels are zeros, as in "HP:(0.0)".
    const std::vector<Case> cases = {
        // Ganyu's skill card opens with the HP line of its construct, text and bar.
        {"10000037",
         {"tile", "tile", "tile", "tile", "gap 10"},
         {"row Trail of the Qilin HP:(0.0)", "row ", "gap 10", "tile", "gap 10"},
         {"tile"}},
        {"10000049",
         {"tile", "gap 10", "row Kindling Arrow:(0.0% ×3)", "gap 10"},
         {"gap 10", "tile", "gap 10"},
         {"tile", "tile"}},
        {"10000002", {"tile", "gap 10"}, {"gap 10", "tile", "gap 10"}, {"tile", "tile"}},
        {"diy", {"gap 10", "tile", "tile", "tile"}, {"gap 10", "gap 10", "tile"}, {"tile"}},
        // Raiden Shogun's blocks precede the first card's common gap, Hu Tao's follow it.
        {"10000052",
         {"tile", "gap 10"},
         {"gap 10", "row Transcendence: Baleful Omen:(0.0%)",
          "row Transcendence: Baleful Omen Coordinated Atk:(0.0%)", "gap 10"},
         {"tile"}},
        {"10000046",
         {"gap 10", "tile"},
         {"gap 10", "row Blood Blossom DMG:(0.0%)", "gap 10"},
         {"tile"}},
        // A character the panel has no rows for.
        {"10000047", {"gap 10"}, {"gap 10", "gap 10"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        // Kept in a named variable because cardNamed() returns references into it for three
        // separate statements.
        const SkillDamageModel model = build(c.character);
        EXPECT_EQ(frame(cardNamed(model, "normal")), c.normal);
        EXPECT_EQ(frame(cardNamed(model, "skill")), c.skill);
        EXPECT_EQ(frame(cardNamed(model, "burst")), c.burst);
    }
}

// The label shows the multiplier times the factor of that reaction. With both multipliers at 100,
// Ganyu's Melt reads 100 × 1.5 = 150.0%, while Yoimiya's Vaporize reads 150.0% and her Melt 100 ×
// 2 = 200.0%.
TEST_F(SkillDamageModelTest, VariantLabelsShowTheAmplifyingMultiplierTimesK) {
    v.meltmultiplier = 100;
    v.vaporizemultiplier = 100;
    // Attack must not be zero here: all damage would then be zero, the check for values above zero
    // would fail, and the 1.5 ratio would hold without proving anything.
    v.totalatk = 1000;
    v.ganyuFrostflakeArrowDMG = 128;
    v.yoimiyaRyukinSaxifrageDMG = 127.2;

    const SkillDamageModel ganyu = build("10000037");
    const EvaluatedRow* arrow = findRow(ganyu, "Frostflake Arrow:(128.0%)");
    ASSERT_NE(arrow, nullptr);
    // Ganyu's first card opens with four tiles, so index 1 is the second of them, and its first
    // child is the Melt row. Moving a tile or adding a child in front breaks these lookups.
    const auto& arrowTile = std::get<EvaluatedTile>(cardNamed(ganyu, "normal").entries[1]);
    const auto& melt = std::get<EvaluatedRow>(arrowTile.children[0]);
    EXPECT_EQ(labelString(melt.label), "Melt:(150.0%)");
    EXPECT_EQ(melt.labelColour, colours::red500);
    // Each of the three damage values must scale by the same factor as the label, so the
    // percentage shown and the damage shown cannot drift apart.
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_GT(arrow->damage->values[m], 0);
        EXPECT_DOUBLE_EQ(melt.damage->values[m], arrow->damage->values[m] * 1.5);
    }

    const SkillDamageModel yoimiya = build("10000049");
    const auto& burstTile = std::get<EvaluatedTile>(cardNamed(yoimiya, "burst").entries[0]);
    EXPECT_EQ(labelString(burstTile.title[0].label), "Ryukin Saxifrage:(127.2%)");
    std::vector<std::string> variants;
    // Collects the variant rows in order and passes over gaps, so the comparison also fixes
    // Vaporize before Melt.
    for (const EvaluatedTileChild& child : burstTile.children) {
        if (const auto* row = std::get_if<EvaluatedRow>(&child)) {
            variants.push_back(labelString(row->label));
        }
    }
    EXPECT_EQ(variants, (std::vector<std::string>{"Vaporize:(150.0%)", "Melt:(200.0%)"}));

    v.meltmultiplier = 109;
    // 109 × 1.5 = 163.5. The temporary model lives until the end of this expression, so the
    // returned pointer may be compared with null but must not be stored.
    EXPECT_NE(findRow(build("10000037"), "Melt:(163.5%)"), nullptr);
}

TEST_F(SkillDamageModelTest, LabelsShowTheMultipliersShortestText) {
    // A whole number keeps one decimal, so 100 reads "100.0", while 62.72 keeps both of its digits
    // and is not cut to one.
    v.natk1hitDMG = 100;
    v.natk2hitDMG = 62.72;
    const SkillDamageModel model = build("10000037");
    EXPECT_NE(findRow(model, "1-Hit Damage:(100.0%)"), nullptr);
    EXPECT_NE(findRow(model, "2-Hit Damage:(62.72%)"), nullptr);
}

TEST_F(SkillDamageModelTest, EverythingShowsZeroBeforeTheFirstCalculation) {
    for (const char* character : {"10000037", "10000049", "10000002", "diy"}) {
        SCOPED_TRACE(character);
        const SkillDamageModel model = build(character);
        // Counted so that the test cannot pass on empty cards: the checks in the loop run only for
        // rows that exist, and more than ten rows with damage are required per character.
        std::size_t damageRows = 0;
        for (const EvaluatedRow* row : allRows(model)) {
            if (row->damage) {
                ++damageRows;
                EXPECT_EQ(row->damage->texts, (std::array<std::string, 3>{"0.0", "0.0", "0.0"}))
                    << labelString(row->label);
                EXPECT_EQ(row->damage->barWidths, (std::array<double, 3>{0, 0, 0}));
            }
            if (row->valueText) {
                EXPECT_EQ(row->valueText->text, "0.0");
            }
            if (row->bar) {
                EXPECT_EQ(row->bar->width, 0);
            }
            // Every number in a label is a result, except the custom character's typed-in
            // multipliers, which start at 100, 200, 200, 300 and 500.
            for (const LabelText& piece : row->label) {
                // Picks out the pieces of a label that are numbers: "0.0" is checked, while
                // translated words and punctuation such as ":(" are passed over. The empty check
                // must come before piece.text[0] is used, and the cast is needed because
                // std::isdigit is undefined for negative char values.
                const bool number = !piece.translate && !piece.text.empty() &&
                                    std::isdigit(static_cast<unsigned char>(piece.text[0]));
                if (!number) continue;
                // Texts are compared, not values, so "100" without its decimal would fail too.
                const std::set<std::string> allowed =
                    std::string_view(character) == "diy"
                        ? std::set<std::string>{"0.0", "100.0", "200.0", "300.0", "500.0"}
                        : std::set<std::string>{"0.0"};
                EXPECT_TRUE(allowed.contains(piece.text))
                    << piece.text << " in " << labelString(row->label);
            }
        }
        EXPECT_GT(damageRows, 10U);
    }
}

TEST_F(SkillDamageModelTest, RowKeysAreUniqueAndTheStructureFollowsOnlyWhatIsShown) {
    const SkillDamageModel first = build("10000002");
    std::vector<std::string> keys = structureKeys(first);
    // A set drops repeated keys, so the sizes match only if no key occurs twice.
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());

    // New values, new element: the same widgets can show it.
    v.natk1hitDMG = 80;
    v.totalatk = 1500;
    // Turns the row compared below from physical to cryo, which must show up as a changed element
    // under an unchanged key.
    v.ayakacryoinfusionOn = true;
    const SkillDamageModel infused = build("10000002");
    EXPECT_TRUE(sameStructure(first, infused));
    // Index 1 names the same row in both models because their structures were just found equal.
    // Both models are named variables, so the pointers stay valid after the temporary vectors are
    // gone.
    const EvaluatedRow* before = allRows(first)[1];
    const EvaluatedRow* after = allRows(infused)[1];
    EXPECT_EQ(before->key, after->key);
    EXPECT_EQ(before->element, "physical");
    EXPECT_EQ(after->element, "cryo");

    // The reaction crits swap plain reaction lines for damage rows.
    v.nahidaconstellation2On2 = true;
    // Compared with the infused model, not the first one, so that the flag set above is the one
    // difference between the two builds.
    EXPECT_FALSE(sameStructure(infused, build("10000002")));
    // Another character: other blocks.
    EXPECT_FALSE(sameStructure(first, build("10000037")));
}

TEST_F(SkillDamageModelTest, WeaponRowsCloseTheFirstCardWhileTheirWeaponIsUsed) {
    struct Case {
        const char* weapon;
        std::int64_t refinement;
        // A pointer to member lets the table name a bool of Variables without an object; it is
        // applied to v in the loop below, after v has been reset.
        bool V::*flag;  // a flag the weapon switch would set, or null
        std::vector<std::string> tail;
    };
    // The percentages follow the refinement. For 13409 they go from 80 and 200 at refinement 1 to
    // 140 and 360 at 5, which is 15 and 40 a step; 12411 at 3 fits the same steps with 80 + 2 × 15
    // = 110 and 200 + 2 × 40 = 280. An empty tail means that nothing follows the common gap.
    const std::vector<Case> cases = {
        {"13409", 1, nullptr, {"row Dragon Spine:(80%)", "gap 10", "row Dragon SpineCryo:(200%)"}},
        {"13409", 5, nullptr, {"row Dragon Spine:(140%)", "gap 10", "row Dragon SpineCryo:(360%)"}},
        {"12411",
         3,
         nullptr,
         {"row Everfrost Icicle:(110%)", "gap 5", "row Everfrost Icicle(Affected by Cryo):(280%)"}},
        {"15501", 4, &V::skywardharpOn, {"row Echoing Ballad Physical AoE:(125%)"}},
        {"11502", 2, &V::skywardblade2On, {"row Sky-Piercing Fang additional ATK:(25%)"}},
        {"13502", 1, &V::skywardspine2On, {"row Black Wing Vacuum Blade AoE:(40%)"}},
        {"12501", 2, nullptr, {"row Vacuum Blade:(100%)"}},
        {"14501", 1, nullptr, {"row Skyward AtlasPhysical DMG:(160%)"}},
        {"12412", 5, nullptr, {"row a huge onrush of tuna:(200%)"}},
        {"15409", 1, nullptr, {"row The Viridescent HuntDMG:(40%)"}},
        {"13403", 3, nullptr, {"row Crescent Pike:(30%)"}},
        {"15502", 1, nullptr, {}},
        {"bow", 1, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " r" + std::to_string(c.refinement));
        // Clears the flag left by the previous case, which could otherwise bring its weapon's row
        // into this one. It also clears the three damage results, so they have to be set after it.
        // gs needs no reset because each case overwrites both the weapon and the refinement.
        v = Variables{};
        v.dragonspinedmgnc = 1000;
        v.dragonspinedmgexp = 1500;
        v.dragonspinedmgc = 2500;
        if (c.flag) v.*c.flag = true;
        gs.setWeaponSelect(c.weapon);
        gs.setWeaponRef(c.refinement);
        const std::vector<std::string> lines = outline(cardNamed(build("10000037"), "normal"));
        // Ganyu's block and the common gap come first.
        const auto common = std::find(lines.begin(), lines.end(), "gap 10");
        // Must stop the test when the gap is missing, because common + 1 would then step past the
        // end of the vector.
        ASSERT_NE(common, lines.end());
        EXPECT_EQ(std::vector<std::string>(common + 1, lines.end()), c.tail);
    }

    // v still holds the three Dragon Spine results from the last pass of the loop, so only the
    // weapon has to be chosen again.
    gs.setWeaponSelect("13409");
    gs.setWeaponRef(1);
    const SkillDamageModel ganyu = build("10000037");
    const auto& entries = cardNamed(ganyu, "normal").entries;
    // This weapon adds a row, a gap and a row at the end of the card, so the third entry from the
    // end is its first row.
    const auto& spine = std::get<EvaluatedRow>(entries[entries.size() - 3]);
    EXPECT_EQ(spine.kind, RowKind::precomputed);
    EXPECT_EQ(spine.labelColour, colours::black);
    // A precomputed row takes its three values from v as they are: the nc, exp and c results, in
    // that order.
    EXPECT_EQ(spine.damage->values, (std::array<double, 3>{1000, 1500, 2500}));
    EXPECT_EQ(spine.damage->texts, (std::array<std::string, 3>{"1000.0", "1500.0", "2500.0"}));
    EXPECT_EQ(*spine.damage->colours, colours::greyShades.asArray());
}

TEST_F(SkillDamageModelTest, ReactionCardShowsPlainLinesOrDamageRowsWithTheCritsCounted) {
    // 100.25 is stored exactly and lies halfway between two one-decimal texts, so it shows that
    // ties round up to "100.3". The swirl value, stored just below its tie, must read "60.0"
    // instead.
    v.superconductmultiplier = 100.25;
    v.overloadedmultiplier = 120.5;
    v.bloommultiplier = 250;
    v.bountifulcoremultiplier = 250;
    v.hyperbloommultiplier = 100;
    v.burgeonmultiplier = 100;
    v.electrochargedmultiplier = 100;
    v.shatteredmultiplier = 100;
    v.swirlmultiplier = 60.05;  // stored just below 60.05
    v.burningmultiplier = 100;
    v.bloomDMG = 1000;
    v.electrochargedDMG = 600.25;
    v.swirlcryoDMG = 700;
    v.burningDMG = 250;
    // Set so that a bar that wrongly used the scale would get another width than the checks below
    // expect; the later part of the test repeats this with 10.
    gs.setDmgScale(5);

    // The label is the multiplier times a factor per reaction: Overloaded 120.5 × 4 = 482, Bloom
    // 250 × 4 = 1000, Hyperbloom 100 × 6 = 600, Electro-Charged 100 × 2.4 = 240 and Burning 100 ×
    // 0.5 = 50. The four rows without a label belong to Swirl and carry their text in the caption
    // of the value instead.
    const std::vector<std::string> plain = {
        "row Superconduct:(100.3%)",
        "gap 10",
        "row Overloaded:(482.0%)",
        "gap 10",
        "row Bloom:(1000.0%)",
        "gap 10",
        "row Hyperbloom:(600.0%)",
        "gap 10",
        "row Burgeon:(600.0%)",
        "gap 10",
        "row Electro-Charged:(240.0% × 2)",
        "gap 10",
        "row Shattered:(100.0%)",
        "gap 10",
        "row Swirl:(60.0%)",
        "row ",
        "gap 5",
        "row ",
        "gap 5",
        "row ",
        "gap 5",
        "row ",
        "gap 10",
        "row Burning:(50.0%)",
    };
    const SkillDamageModel model = build("10000037");
    const Card& reactions = cardNamed(model, "reactions");
    EXPECT_EQ(reactions.headingKey, "Elemental Reactions Panel");
    EXPECT_EQ(outline(reactions), plain);

    // This card has no tiles, so an entry's index equals its line's index in the outline above: 4
    // is Bloom, 10 Electro-Charged, 15 the first row under Swirl. A wrong index throws, either
    // from at() or from std::get on a gap.
    const auto rowAt = [](const Card& card, std::size_t i) -> const EvaluatedRow& {
        return std::get<EvaluatedRow>(card.entries.at(i));
    };
    const EvaluatedRow& bloom = rowAt(reactions, 4);
    EXPECT_EQ(bloom.kind, RowKind::valueLine);
    EXPECT_EQ(labelString(bloom.valueText->caption), "DMG:");
    EXPECT_EQ(bloom.valueText->text, "1000.0");
    EXPECT_EQ(bloom.valueText->colour, colours::green500);
    EXPECT_EQ(bloom.bar->width, 20);  // the display scale does not apply
    const EvaluatedRow& charged = rowAt(reactions, 10);
    EXPECT_EQ(charged.valueText->text, "600.3");
    EXPECT_EQ(charged.valueText->suffix, " × 2");
    // The width is damage divided by 50, here for a single hit: the " × 2" is a suffix of the text
    // and does not lengthen the bar.
    EXPECT_DOUBLE_EQ(charged.bar->width, 600.25 / 50);
    const EvaluatedRow& swirlCryo = rowAt(reactions, 15);
    EXPECT_EQ(labelString(swirlCryo.valueText->caption), "DMG on Cryo:");
    EXPECT_EQ(swirlCryo.valueText->text, "700.0");
    EXPECT_EQ(swirlCryo.valueText->colour, colours::lightBlue400);

    // The set's foam and Nilou's cores join in their places.
    v.oceanhued4On = true;
    v.seadyedfoamDMG = 1234.5;
    std::vector<std::string> withExtras = outline(cardNamed(build("10000070"), "reactions"));
    // The foam and its gap take the first two places, which moves Bloom from index 4 to 6 and puts
    // the Bountiful Cores row at 8. Two rows with a gap each make the four extra lines.
    EXPECT_EQ(withExtras[0], "row Sea-Dyed Foam:(30000HP)");
    EXPECT_EQ(withExtras[1], "gap 10");
    EXPECT_EQ(withExtras[6], "row Bloom:(1000.0%)");
    EXPECT_EQ(withExtras[8], "row Bountiful Cores Bloom:(1000.0%)");
    EXPECT_EQ(withExtras.size(), plain.size() + 4);

    // With the reaction crits counted the five crit-capable reactions become damage rows.
    v.oceanhued4On = false;
    v.nahidaconstellation2On2 = true;
    gs.setDmgScale(10);
    const SkillDamageModel nilou = build("10000070");
    const Card& critting = cardNamed(nilou, "reactions");
    std::vector<std::string> precomputed;
    for (const EvaluatedEntry& entry : critting.entries) {
        const auto* row = std::get_if<EvaluatedRow>(&entry);
        // Gaps give a null row, so the pointer is tested before the kind is read.
        if (row && row->kind == RowKind::precomputed)
            precomputed.push_back(labelString(row->label));
    }
    EXPECT_EQ(precomputed, (std::vector<std::string>{
                               "Bloom:(1000.0%)", "Bountiful Cores Bloom:(1000.0%)",
                               "Hyperbloom:(600.0%)", "Burgeon:(600.0%)", "Burning:(50.0%)"}));
    const EvaluatedRow& critBloom = rowAt(critting, 4);
    // The three values stand at 1, 1.2 and 2 times the stored result, and the bars at a fiftieth
    // of each: 1000 / 50 = 20, 1200 / 50 = 24, 2000 / 50 = 40. Burning follows the same ratios
    // with 250, 300 and 500.
    EXPECT_EQ(critBloom.damage->values, (std::array<double, 3>{1000, 1200, 2000}));
    EXPECT_EQ(critBloom.damage->barWidths, (std::array<double, 3>{20, 24, 40}));
    EXPECT_EQ(*critBloom.damage->colours, colours::greenShades.asArray());
    // Burning closes the card with no gap after it, so the last entry is a row.
    const auto& burning = std::get<EvaluatedRow>(critting.entries.back());
    EXPECT_EQ(burning.damage->texts, (std::array<std::string, 3>{"250.0", "300.0", "500.0"}));
    EXPECT_EQ(*burning.damage->colours, colours::redShades.asArray());
    // Superconduct cannot crit and stays a plain line.
    EXPECT_EQ(rowAt(critting, 0).kind, RowKind::valueLine);
}

TEST(SkillDamageTranslationKeys, CoverHeadingsCaptionsLabelsAndVariants) {
    const std::vector<std::string> keys = translationKeys();
    // The order is a precondition of the binary searches below. It also puts equal keys next to
    // each other, so that adjacent_find detects any duplicate.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    // A sample from each source of text: headings, column captions, labels, variants and reaction
    // captions. Keys carry no punctuation: the caption shown as "DMG:" is looked up as "DMG".
    for (const char* expected :
         {"Normal ATK DMG Panel", "Elemental Reactions Panel", "Non-Crit", "Expectation", "Crit",
          "Frostflake Arrow All", "Teika Fire Dance", "per loop", "Melt", "Vaporize", "Hydro",
          "Elemental Burst Damage", "Dragon Spine", "Cryo", "DMG", "DMG on Electro",
          "Trail of the Qilin HP"}) {
        EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), expected)) << expected;
    }
    // Texts shown as they are never count as keys.
    EXPECT_FALSE(std::binary_search(keys.begin(), keys.end(), ":("));
}

}  // namespace
