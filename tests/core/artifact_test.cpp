// One artifact piece: main-stat table lookups and the sub-stat switches and values.
#include "core/game/artifact.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

// The result is an optional compared with a plain double, so an empty lookup fails just as a wrong
// number does. The equality is exact, with no tolerance, so the literals here have to match the
// table digit for digit.
TEST(MainStatTable, SpotValues) {
    struct Case {
        ArtifactAttr attr;
        int star;
        int level;
        double expected;
    };
    const Case cases[] = {
        // The default build's pieces at 5 stars, level 20.
        {ArtifactAttr::hp, 5, 20, 4780.0},
        {ArtifactAttr::atk, 5, 20, 311.0},
        {ArtifactAttr::atkPercent, 5, 20, 46.6},
        {ArtifactAttr::cryoDmg, 5, 20, 46.6},
        {ArtifactAttr::crPercent, 5, 20, 31.1},
        // Grouped rows reach every member of their group.
        {ArtifactAttr::dendroDmg, 4, 1, 8.1},
        {ArtifactAttr::anemoDmg, 5, 12, 30.8},
        {ArtifactAttr::physicalDmg, 5, 1, 11.2},
        {ArtifactAttr::defPercent, 4, 8, 25.7},
        // Single rows at both star ratings and several levels.
        {ArtifactAttr::em, 5, 16, 155.0},
        {ArtifactAttr::erPercent, 4, 12, 30.8},
        {ArtifactAttr::cdPercent, 4, 4, 17.9},
        {ArtifactAttr::cdPercent, 5, 20, 62.2},
        {ArtifactAttr::hp, 4, 8, 2108.0},
        {ArtifactAttr::healingBonus, 5, 20, 35.9},
        {ArtifactAttr::healingBonus, 4, 1, 6.2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainStatValue(c.attr, c.star, c.level), c.expected)
            << c.attr << " " << c.star << "* lv" << c.level;
    }
}

// Walks the levels of each star rating while remembering the last value. `previous` starts again
// at 0.0 for each rating, so the first row must also be above zero.
TEST(MainStatTable, EveryMainAttributeHasRisingRowsAndFourStarsStopAtSixteen) {
    for (ArtifactAttr attr : allArtifactAttrs()) {
        if (attr == ArtifactAttr::def) continue;
        for (int star : kMainStatStars) {
            double previous = 0.0;
            for (int level : kMainStatLevels) {
                const std::optional<double> value = mainStatValue(attr, star, level);
                // ASSERT rather than EXPECT, because the lines below dereference the optional;
                // going on with an empty one would be undefined behaviour.
                ASSERT_TRUE(value.has_value()) << attr << " " << star << "* lv" << level;
                // The one place where a row may repeat: ATK % on a 4-star piece reads 34.8 at
                // level 16 and 34.8 again at level 20.
                if (star == 4 && level == 20) {
                    EXPECT_EQ(*value, previous) << attr;
                } else {
                    EXPECT_GT(*value, previous) << attr << " " << star << "* lv" << level;
                }
                previous = *value;
            }
        }
        // A 5-star piece is always worth more than a 4-star one at the same level.
        EXPECT_GT(*mainStatValue(attr, 5, 1), *mainStatValue(attr, 4, 1)) << attr;
    }
}

// Covers the ways a lookup can miss: an attribute without a row, a star rating on either side of 4
// and 5, a level between two keys (2, 19), one past the last key (21), negatives and the int
// extremes. There is no clamping to a neighbour: level 21 gives nothing, not the level 20 value.
TEST(MainStatTable, OutsideTheTableIsNothing) {
    struct Case {
        ArtifactAttr attr;
        int star;
        int level;
    };
    const Case cases[] = {
        {ArtifactAttr::def, 5, 20},
        {ArtifactAttr::def, 4, 1},
        {ArtifactAttr::hp, 3, 20},
        {ArtifactAttr::hp, 6, 20},
        {ArtifactAttr::hp, 0, 0},
        {ArtifactAttr::atk, 5, 19},
        {ArtifactAttr::atk, 5, 2},
        {ArtifactAttr::atk, 5, 21},
        {ArtifactAttr::atk, 4, -1},
        {ArtifactAttr::em, INT_MIN, INT_MAX},
        {static_cast<ArtifactAttr>(99), 5, 20},
    };
    for (const Case& c : cases) {
        // The attribute is printed as a number because one case casts 99 to the enum, a value that
        // need not have a printable name.
        EXPECT_EQ(mainStatValue(c.attr, c.star, c.level), std::nullopt)
            << static_cast<int>(c.attr) << " " << c.star << "* lv" << c.level;
    }
}

TEST(ArtifactAttribute, FreshPieceAnswersOnlyItsOwnMainStat) {
    const ArtifactAttribute flower(ArtifactAttr::hp);
    EXPECT_EQ(flower.star, 5);
    EXPECT_EQ(flower.level, 20);
    EXPECT_EQ(flower.getMainAttrValue(ArtifactAttr::hp), 4780.0);
    // Asking a piece for an attribute that is not its main stat gives 0.0, not the 311 the table
    // holds for ATK at this star and level.
    EXPECT_EQ(flower.getMainAttrValue(ArtifactAttr::atk), 0.0);
    EXPECT_FALSE(flower.isAttrOn(ArtifactAttr::atk));
    EXPECT_EQ(flower.getAttrValue(ArtifactAttr::atk), 0.0);
    EXPECT_EQ(flower.attrOnCount(), 0);
    // Checked after the reads above on purpose: isAttrOn and getAttrValue must not insert an entry
    // for an attribute they do not find.
    EXPECT_EQ(flower.attrOn.size(), 0u);
    EXPECT_EQ(flower.attrValue.size(), 0u);
}

// Where mainStatValue answers with an empty optional, getMainAttrValue turns it into 0.0, so sums
// over pieces need no check of their own.
TEST(ArtifactAttribute, MainStatFollowsStarAndLevelAndIsZeroOutsideTheTable) {
    struct Case {
        ArtifactAttr main;
        int star;
        int level;
        double expected;
    };
    const Case cases[] = {
        {ArtifactAttr::atkPercent, 4, 20, 34.8},  // 4-star level 20 repeats level 16
        {ArtifactAttr::atkPercent, 4, 16, 34.8}, {ArtifactAttr::cdPercent, 5, 8, 30.5},
        {ArtifactAttr::def, 5, 20, 0.0},  // def has no row
        {ArtifactAttr::hp, 3, 20, 0.0},   // a pasted record's star rating
        {ArtifactAttr::hp, 5, 15, 0.0},   // a pasted record's level
        {ArtifactAttr::hp, 5, -20, 0.0},
    };
    for (const Case& c : cases) {
        // Star and level are plain fields that take whatever is assigned; a combination off the
        // table is dealt with only when the value is read.
        ArtifactAttribute piece(c.main);
        piece.star = c.star;
        piece.level = c.level;
        EXPECT_EQ(piece.getMainAttrValue(c.main), c.expected)
            << c.main << " " << c.star << "* lv" << c.level;
    }
}

// setSecondary takes a switch and a value, and a negative argument leaves that half as it was. The
// steps build on each other, so their order matters.
TEST(ArtifactAttribute, SetSecondaryChangesOnlyTheRequestedHalves) {
    ArtifactAttribute piece(ArtifactAttr::cdPercent);

    piece.setSecondary(ArtifactAttr::crPercent, 1, -1.0);
    EXPECT_TRUE(piece.isAttrOn(ArtifactAttr::crPercent));
    EXPECT_EQ(piece.getAttrValue(ArtifactAttr::crPercent), 0.0);
    // An untouched value half leaves no entry at all, which the 0.0 read above cannot tell from a
    // stored 0.0.
    EXPECT_FALSE(piece.attrValue.contains(ArtifactAttr::crPercent));

    // A value stored while off counts only once switched on, and survives switching off.
    piece.setSecondary(ArtifactAttr::cdPercent, -1, 7.8);
    EXPECT_FALSE(piece.attrOn.contains(ArtifactAttr::cdPercent));
    EXPECT_EQ(piece.getAttrValue(ArtifactAttr::cdPercent), 0.0);
    piece.setSecondary(ArtifactAttr::cdPercent, 1, -1.0);
    EXPECT_EQ(piece.getAttrValue(ArtifactAttr::cdPercent), 7.8);
    piece.setSecondary(ArtifactAttr::cdPercent, 0, -1.0);
    EXPECT_EQ(piece.getAttrValue(ArtifactAttr::cdPercent), 0.0);
    piece.setSecondary(ArtifactAttr::cdPercent, 1, -1.0);
    EXPECT_EQ(piece.getAttrValue(ArtifactAttr::cdPercent), 7.8);

    // Any switch value but 1 means off.
    piece.setSecondary(ArtifactAttr::cdPercent, 2, -1.0);
    EXPECT_FALSE(piece.isAttrOn(ArtifactAttr::cdPercent));
    piece.setSecondary(ArtifactAttr::cdPercent, 1, -1.0);

    // Negative halves and NaN change nothing; 0.0 is a real value.
    const ArtifactAttribute before = piece;
    // Both halves are negative here, so the call must be a no-op. The next two calls repeat that
    // with NaN and minus infinity as the value.
    piece.setSecondary(ArtifactAttr::cdPercent, -1, -5.0);
    piece.setSecondary(ArtifactAttr::cdPercent, INT_MIN, std::nan(""));
    piece.setSecondary(ArtifactAttr::cdPercent, -1, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(piece.attrOn, before.attrOn);
    EXPECT_EQ(piece.attrValue, before.attrValue);
    piece.setSecondary(ArtifactAttr::cdPercent, -1, 0.0);
    EXPECT_TRUE(piece.isAttrOn(ArtifactAttr::cdPercent));
    EXPECT_EQ(piece.getAttrValue(ArtifactAttr::cdPercent), 0.0);
    // find shows that 0.0 was really stored over 7.8; getAttrValue alone would also give 0.0 for a
    // missing entry.
    EXPECT_EQ(piece.attrValue.find(ArtifactAttr::cdPercent), 0.0);
}

// Switching everything off writes an entry for each of the ten attributes that are not main-only,
// including the nine never touched before. A piece reset this way therefore differs from a fresh
// one, whose containers are empty, although both read as off.
TEST(ArtifactAttribute, ResetLikeWritesLeaveExplicitOffEntries) {
    ArtifactAttribute piece(ArtifactAttr::atkPercent);
    piece.setSecondary(ArtifactAttr::cdPercent, 1, 7.8);
    for (ArtifactAttr attr : allArtifactAttrs()) {
        if (!info(attr).mainOnly) piece.setSecondary(attr, 0, 0.0);
    }
    EXPECT_EQ(piece.attrOn.size(), 10u);
    EXPECT_EQ(piece.attrValue.size(), 10u);
    EXPECT_EQ(piece.attrOn.find(ArtifactAttr::cdPercent), false);
    EXPECT_EQ(piece.attrValue.find(ArtifactAttr::cdPercent), 0.0);
    EXPECT_FALSE(piece.attrOn.contains(ArtifactAttr::pyroDmg));
    EXPECT_EQ(piece.getMainAttrValue(ArtifactAttr::atkPercent), 46.6);
}

TEST(ArtifactAttribute, AttrOnCountCountsSwitchedOnSubStatsOnly) {
    ArtifactAttribute piece(ArtifactAttr::atkPercent);
    for (ArtifactAttr attr : {ArtifactAttr::atkPercent, ArtifactAttr::hpPercent,
                              ArtifactAttr::crPercent, ArtifactAttr::cdPercent}) {
        piece.setSecondary(attr, 1, -1.0);
    }
    EXPECT_EQ(piece.attrOnCount(), 4);  // the main attribute being a sub-stat too is allowed

    piece.setSecondary(ArtifactAttr::def, 0, 19.0);     // an off switch with a value is not counted
    // The switch is set for a main-only attribute, yet the count stays at 4: attrOnCount looks at
    // the kind of attribute as well as at the switch.
    piece.setSecondary(ArtifactAttr::pyroDmg, 1, 5.0);  // main-only attributes never count
    EXPECT_EQ(piece.attrOnCount(), 4);

    piece.setSecondary(ArtifactAttr::hpPercent, 0, -1.0);
    EXPECT_EQ(piece.attrOnCount(), 3);
}
