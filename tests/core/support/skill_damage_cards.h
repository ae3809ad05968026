// Helpers shared by the tests that check every line of characters' damage cards on the program's
// own build: the expected rows and lines, the card flattened into shown lines, the line-by-line
// check against the damage formula, and a fixture that puts the program's build back after each
// test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/components/skill_damage/skill_damage_model.h"
#include "core/formula/damage_formula.h"
#include "core/formula/helper.h"
#include "core/pass/buildcalc.h"
#include "core/program.h"
#include "core/state/buff.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"
#include "pass_fixture.h"

namespace skill_damage_cards {

using namespace skill_damage;
using helper::BaseSectionItem;

inline constexpr std::array<std::string_view, 3> kModes{"nc", "exp", "c"};

// The shortest text of `value`, as labels print ratios.
inline std::string num(double value) {
    return util::shortestText(value);
}

struct ExpHit {
    std::vector<BaseSectionItem> sections;
    std::vector<double> bonuses{};
    bool ignoreReaction = false;
    double factor = 1.0;
    double alonebonusCD = 0.0;
    double alonebonusCR = 0.0;
    double ignoreDef = 0.0;
};

struct ExpRow {
    std::string label;
    std::string element;
    std::string kind;
    std::vector<ExpHit> hits;
    Colour labelColour = colours::black;
    bool summed = false;  // several hits summed, else one hit
};

// A line with a bar and no damage: a stat bar (healing, shield) or a value line.
struct ExpBar {
    std::string label;
    double width;
    Colour colour = colours::grey900;
    RowKind kind = RowKind::statBar;
};

// One shown line of a card: a top-level row, a gap, a tile's start (closed or open), its title
// rows and children.
enum class Place { row, gap, tile, openTile, title, child, childGap };

struct Expected {
    Place place;
    std::optional<ExpRow> row{};
    double gap = 10;
    std::optional<ExpBar> bar{};
};

// One hit of `ratio` % of ATK.
inline ExpHit atkHit(double ratio, std::vector<double> bonuses = {}) {
    return {{BaseSectionItem(ratio, "allatk")}, std::move(bonuses)};
}

// A single-hit row of `ratio` % of ATK.
inline ExpRow hit(std::string label, std::string element, std::string kind, double ratio,
                  std::vector<double> bonuses = {}) {
    return {
        std::move(label), std::move(element), std::move(kind), {atkHit(ratio, std::move(bonuses))}};
}

// Builders of the expected line lists.
struct Lines {
    std::vector<Expected> list;
    Lines& tile(bool open = false) {
        list.push_back({open ? Place::openTile : Place::tile});
        return *this;
    }
    Lines& title(ExpRow row) {
        list.push_back({Place::title, std::move(row)});
        return *this;
    }
    // A tile child and the gap of 10 that follows every child.
    Lines& child(ExpRow row) {
        list.push_back({Place::child, std::move(row)});
        list.push_back({Place::childGap});
        return *this;
    }
    Lines& row(ExpRow row) {
        list.push_back({Place::row, std::move(row)});
        return *this;
    }
    Lines& gap(double height = 10) {
        list.push_back({Place::gap, std::nullopt, height});
        return *this;
    }
    Lines& bar(ExpBar bar) {
        list.push_back({Place::row, std::nullopt, 10, std::move(bar)});
        return *this;
    }
    // A value line: its text over a bar.
    Lines& line(ExpBar line) {
        line.kind = RowKind::valueLine;
        return bar(std::move(line));
    }
    // A tile of `title` and its variants.
    Lines& variantTile(const ExpRow& title, const std::vector<ExpRow>& variants) {
        tile().title(title);
        for (const ExpRow& variant : variants) child(variant);
        return *this;
    }
};

struct Shown {
    Place place;
    const EvaluatedRow* row = nullptr;
    double gap = 0;
};

// The card's lines in the order they are drawn.
inline std::vector<Shown> flatten(const Card& card) {
    std::vector<Shown> shown;
    for (const EvaluatedEntry& entry : card.entries) {
        if (const auto* row = std::get_if<EvaluatedRow>(&entry)) {
            shown.push_back({Place::row, row});
        } else if (const auto* gap = std::get_if<EvaluatedGap>(&entry)) {
            shown.push_back({Place::gap, nullptr, gap->height});
        } else {
            const auto& tile = std::get<EvaluatedTile>(entry);
            shown.push_back({tile.startsOpen ? Place::openTile : Place::tile});
            for (const EvaluatedRow& title : tile.title) shown.push_back({Place::title, &title});
            for (const EvaluatedTileChild& child : tile.children) {
                if (const auto* childRow = std::get_if<EvaluatedRow>(&child)) {
                    shown.push_back({Place::child, childRow});
                } else {
                    shown.push_back(
                        {Place::childGap, nullptr, std::get<EvaluatedGap>(child).height});
                }
            }
        }
    }
    return shown;
}

// One line per shown line, for a failure message.
inline std::string describe(const std::vector<Shown>& shown) {
    std::string text;
    for (const Shown& s : shown) {
        text += std::to_string(static_cast<int>(s.place)) + " " +
                (s.row ? labelString(s.row->label) : util::shortestText(s.gap)) + "\n";
    }
    return text;
}

// The row's damage in `mode` ("nc", "exp", "c" by index) from the formula on the program's build.
inline double formula(const ExpRow& want, std::size_t mode) {
    double value = 0.0;
    for (const ExpHit& h : want.hits) {
        value += helper::calcDMG(variables, program::state(), h.sections, h.bonuses, want.element,
                                 want.kind, kModes[mode],
                                 {.alonebonusCD = h.alonebonusCD,
                                  .alonebonusCR = h.alonebonusCR,
                                  .ignoreDef = h.ignoreDef,
                                  .ignorereaction = h.ignoreReaction}) *
                 h.factor;
    }
    return value;
}

inline void expectBar(const EvaluatedRow& got, const ExpBar& want) {
    EXPECT_EQ(got.kind, want.kind) << want.label;
    EXPECT_EQ(labelString(got.label), want.label);
    EXPECT_EQ(got.labelColour, colours::black) << want.label;
    EXPECT_FALSE(got.damage.has_value()) << want.label;
    EXPECT_FALSE(got.valueText.has_value()) << want.label;
    ASSERT_TRUE(got.bar.has_value()) << want.label;
    EXPECT_DOUBLE_EQ(got.bar->width, want.width) << want.label;
    EXPECT_EQ(got.bar->colour, want.colour) << want.label;
}

// Checks the card line by line; damage rows against the formula on the program's build. A damage
// row for which `mustBePositive` holds must come out above 0 in every mode.
template <typename MustBePositive>
void expectCardLines(const Card& card, const std::vector<Expected>& expected,
                     MustBePositive mustBePositive) {
    SCOPED_TRACE(card.key);
    const std::vector<Shown> shown = flatten(card);
    ASSERT_EQ(shown.size(), expected.size()) << describe(shown);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ASSERT_EQ(shown[i].place, expected[i].place) << describe(shown);
        if (expected[i].bar) {
            expectBar(*shown[i].row, *expected[i].bar);
            continue;
        }
        if (!expected[i].row) {
            const bool tile = shown[i].place == Place::tile || shown[i].place == Place::openTile;
            EXPECT_EQ(shown[i].gap, tile ? 0 : expected[i].gap);
            continue;
        }
        const ExpRow& want = *expected[i].row;
        const EvaluatedRow& got = *shown[i].row;
        EXPECT_EQ(labelString(got.label), want.label);
        EXPECT_EQ(got.labelColour, want.labelColour) << want.label;
        EXPECT_EQ(got.element, want.element) << want.label;
        EXPECT_EQ(got.kind, want.summed ? RowKind::summed : RowKind::single) << want.label;
        ASSERT_TRUE(got.damage.has_value()) << want.label;
        for (std::size_t m = 0; m < 3; ++m) {
            const double value = formula(want, m);
            EXPECT_DOUBLE_EQ(got.damage->values[m], value) << want.label << " " << kModes[m];
            EXPECT_EQ(got.damage->texts[m], util::oneDecimalText(value)) << want.label;
            EXPECT_DOUBLE_EQ(got.damage->barWidths[m],
                             helper::barWidth(value, program::state().dmgScale()));
            if (mustBePositive(want)) {
                EXPECT_GT(value, 0) << want.label;
            }
        }
        EXPECT_EQ(got.damage->colours, elementShades(want.element).value().asArray()) << want.label;
    }
}

// The card `key` of `model`; throws when the model has none.
inline const Card& cardNamed(const SkillDamageModel& model, std::string_view key) {
    for (const Card& card : model.cards) {
        if (card.key == key) return card;
    }
    throw std::out_of_range(std::string(key));
}

// The program's build is one per process: each test records what it changes and puts it back.
class CharacterCardsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test_support::usePackagedCatalogs();
        BuffPool::resetForTests();
        BuffPool::init();
    }

    void SetUp() override {
        GlobalState& gs = program::state();
        saved_ = {gs.currentCharacter(), gs.level(),
                  gs.natkLv(),           gs.eskillLv(),
                  gs.eburstLv(),         gs.weaponRef(),
                  gs.dmgScale(),         gs.getArtifactAttribute(ArtifactType::flower)};
        variables = Variables{};
        // The switches the program's build starts with, for its weapon and artifact sets.
        buildcalc::weaponstatcontrol(gs.weaponSelect(), variables);
        helper::artifactstatcontrol("A", gs.artifactSetA(), variables);
        helper::artifactstatcontrol("B", gs.artifactSetB(), variables);
    }

    void TearDown() override {
        GlobalState& gs = program::state();
        gs.getArtifactAttribute(ArtifactType::flower) = saved_.flower;
        gs.setLevel(saved_.level);
        gs.setNatkLv(saved_.natkLv);
        gs.setEskillLv(saved_.eskillLv);
        gs.setEburstLv(saved_.eburstLv);
        gs.setWeaponRef(saved_.weaponRef);
        gs.setDmgScale(saved_.dmgScale);
        variables = Variables{};
        variables.currentcharacter = saved_.character;
        gs.setCurrentCharacter(saved_.character);
    }

    // Makes `id` current as the drawer does; the setter runs the pass.
    static void useCharacter(const std::string& id) {
        variables.currentcharacter = id;
        program::state().setCurrentCharacter(id);
    }

    // Higher levels and talents, a refined weapon and another display scale.
    static void raiseBuild() {
        GlobalState& gs = program::state();
        gs.setLevel(90);
        gs.setNatkLv(10);
        gs.setEskillLv(9);
        gs.setEburstLv(10);
        gs.setWeaponRef(5);
        gs.setDmgScale(7);
    }

  private:
    struct Saved {
        std::string character;
        std::int64_t level, natkLv, eskillLv, eburstLv, weaponRef, dmgScale;
        ArtifactAttribute flower;
    };
    Saved saved_{"", 0, 0, 0, 0, 0, 0, ArtifactAttribute(ArtifactAttr::hp)};
};

}  // namespace skill_damage_cards
