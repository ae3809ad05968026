// The artwork generator tells things apart: every weapon shows its own short name, every artifact
// set badge the initials of its own name and a look that differs from its neighbours'.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "artgen/catalog.h"
#include "artgen/painting.h"
#include "core/game/artifact.h"
#include "core/game/constant_tables.h"

namespace {

using artgen::ImageJob;
using artgen::ImageKind;

// The jobs of the repository's own asset files, by image path; read once for all tests.
const std::map<std::string, ImageJob>& repositoryJobs() {
    static const std::map<std::string, ImageJob> jobs = [] {
        std::map<std::string, ImageJob> byPath;
        for (ImageJob& job : artgen::collectJobs(SULDANE_SOURCE_DIR)) byPath[job.path] = job;
        return byPath;
    }();
    return jobs;
}

const ImageJob* jobFor(const std::string& path) {
    auto it = repositoryJobs().find(path);
    return it == repositoryJobs().end() ? nullptr : &it->second;
}

TEST(ArtgenShortName, AbbreviatesEnglishNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"Blizzard Strayer", "BS"},
        {"Noblesse Oblige", "NO"},
        {"Tenacity of the Millelith", "TM"},  // small words do not count
        {"Husk of Opulent Dreams", "HOD"},    // three words, unlike Heart of Depth
        {"Lost Prayer to the Sacred Winds", "LPS"},
        {"Nymph\u2019s Dream", "ND"},  // typographic apostrophe
        {"Amos' Bow", "AB"},
        {"\"The Catch\"", "Cat"},  // quotes dropped, one word left
        {"Rust", "Rus"},
        {"Snow-Tombed Starsilver", "STS"},  // a hyphen separates words
        {"Traveler (Anemo)", "Tra"},        // text in brackets does not count
        {"The", "The"},                     // nothing but small words
        {"", ""},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(artgen::shortName(name), expected) << name;
}

TEST(ArtgenShortName, CollidingNamesTakeMoreLettersWhereTheyDiffer) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"Freedom-Sworn", "Favonius Sword", "Iron Sting"}, {"FrS", "FaS", "IS"}},
        {{"Sacrificial Sword", "Sacrificial Bow", "Sacrificial Blade"}, {"SS", "SBo", "SBl"}},
        {{"Skyward Blade", "Skyward Bow", "Sacrificial Bow"}, {"SkBl", "SkBo", "SaB"}},
        {{"Rust", "Rusted"}, {"Rust", "Ruste"}},
        {{"Rust", "Rust"}, {"Rus", "Rus"}},                  // one name twice is no collision
        {{"Iron Sting", "Iron Sting (Old)"}, {"IS", "IS"}},  // nothing shown tells them apart
    };
    for (const Case& c : cases) EXPECT_EQ(artgen::distinctShortNames(c.names), c.expected);
}

TEST(ArtgenCatalog, SetBadgesShowTheInitialsOfTheirOwnSet) {
    // The picture files are named after a set's flower ("Snowswept Memory"), not after the set.
    const std::map<std::string, std::string> cases = {
        {"images/Item_Snowswept_Memory.png", "BS"},         // Blizzard Strayer
        {"images/Item_Royal_Flora.png", "NO"},              // Noblesse Oblige
        {"images/Item_Magnificent_Tsuba.png", "ESF"},       // Emblem of Severed Fate
        {"images/Item_Bloom_Times.png", "HOD"},             // Husk of Opulent Dreams
        {"images/Item_Gilded_Corsage.png", "HD"},           // Heart of Depth
        {"images/Item_Thundersoother's_Heart.png", "Thu"},  // Thundersoother
        {"images/UI_RelicIcon_15029_4.png", "ND"},          // Nymph's Dream
        {"images/UI_RelicIcon_15032_4.png", "GT"},          // Golden Troupe
    };
    for (const auto& [path, initials] : cases) {
        const ImageJob* job = jobFor(path);
        ASSERT_NE(job, nullptr) << path;
        EXPECT_EQ(job->kind, ImageKind::artifactSet) << path;
        EXPECT_EQ(job->label, initials) << path;
    }
}

TEST(ArtgenCatalog, EverySetBadgeFollowsTheSetTableAndNoTwoShowTheSameInitials) {
    std::set<std::string> initials;
    int place = 0;
    for (ArtifactSet set : allArtifactSets()) {
        const ArtifactSetInfo& setInfo = info(set);
        const auto image = findArtifactSetImage(setInfo.name);
        ASSERT_TRUE(image.has_value()) << setInfo.name;
        const ImageJob* job = jobFor(std::string(*image));
        ASSERT_NE(job, nullptr) << *image;
        EXPECT_EQ(job->kind, ImageKind::artifactSet) << *image;
        EXPECT_EQ(job->label, artgen::shortName(std::string(setInfo.label))) << setInfo.label;
        EXPECT_EQ(job->emblem, place) << setInfo.label;
        EXPECT_TRUE(initials.insert(job->label).second) << "two sets show " << job->label;
        ++place;
    }
}

TEST(ArtgenPainting, NeighbouringSetBadgesDifferInHueAndShape) {
    const int sets = static_cast<int>(allArtifactSets().size());
    std::set<std::pair<QRgb, int>> looks;
    for (int place = 0; place < sets; ++place) {
        const artgen::SetEmblem here = artgen::setEmblem(place);
        const artgen::SetEmblem next = artgen::setEmblem(place + 1);
        EXPECT_NE(here.hue, next.hue) << place;
        EXPECT_NE(here.shape, next.shape) << place;
        EXPECT_GE(here.shape, 0);
        EXPECT_LT(here.shape, artgen::kEmblemShapes);
        EXPECT_TRUE(looks.insert({here.hue, here.shape}).second) << "place " << place;
    }
}

TEST(ArtgenCatalog, WeaponsOfOneKindCarryDifferentShortNames) {
    std::map<artgen::WeaponKind, std::map<std::string, std::string>> seen;  // kind: label -> name
    int weapons = 0;
    for (const auto& [path, job] : repositoryJobs()) {
        if (job.kind != ImageKind::weapon || job.weapon.name.empty()) continue;
        ++weapons;
        EXPECT_FALSE(job.label.empty()) << path;
        auto [it, added] = seen[job.weapon.kind].emplace(job.label, job.weapon.name);
        EXPECT_TRUE(added) << job.weapon.name << " and " << it->second << " both show "
                           << job.label;
    }
    EXPECT_GT(weapons, 50);

    const std::map<std::string, std::string> cases = {
        {"images/weapons/15502.png", "AB"},   // Amos' Bow
        {"images/weapons/15405.png", "Rus"},  // Rust
        {"images/weapons/13415.png", "Cat"},  // "The Catch"
        {"images/weapons/11503.png", "FrS"},  // Freedom-Sworn
        {"images/weapons/11401.png", "FaS"},  // Favonius Sword
    };
    for (const auto& [path, label] : cases) {
        const ImageJob* job = jobFor(path);
        ASSERT_NE(job, nullptr) << path;
        EXPECT_EQ(job->label, label) << path;
    }
}

TEST(ArtgenPainting, WeaponsOfOneKindAndRarityGetDifferentPictures) {
    // Three four-star bows whose pictures used to be identical.
    const char* paths[] = {"images/weapons/15401.png", "images/weapons/15413.png",
                           "images/weapons/15414.png"};
    std::vector<QImage> pictures;
    for (const char* path : paths) {
        const ImageJob* job = jobFor(path);
        ASSERT_NE(job, nullptr) << path;
        pictures.push_back(artgen::paint(*job));
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << paths[i] << " and " << paths[j];
}

TEST(ArtgenPainting, EveryKindOfPictureKeepsThePixelSizeOfThePackagedFiles) {
    // Other code and saved data rely on these sizes; one picture of each kind stands for its kind.
    std::set<ImageKind> checked;
    for (const auto& [path, job] : repositoryJobs()) {
        if (!checked.insert(job.kind).second) continue;
        const QImage packaged(QStringLiteral(SULDANE_SOURCE_DIR "/") +
                              QString::fromStdString(path));
        ASSERT_FALSE(packaged.isNull()) << path;
        EXPECT_EQ(artgen::paint(job).size(), packaged.size()) << path;
    }
    EXPECT_TRUE(checked.contains(ImageKind::weapon));
    EXPECT_TRUE(checked.contains(ImageKind::artifactSet));
}

TEST(ArtgenPainting, TheDamageCardsLogoAndMarkFitTheirBoxesAndLeaveTheFooterTextClear) {
    const ImageJob* logo = jobFor("images/showcase_logo.png");
    const ImageJob* mark = jobFor("images/card_mark.png");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(logo->kind, ImageKind::showcaseLogo);
    EXPECT_EQ(mark->kind, ImageKind::cardMark);
    const QImage logoImage = artgen::paint(*logo);
    const QImage markImage = artgen::paint(*mark);
    // The card's logo box is 300 x 70 and its mark box square.
    EXPECT_EQ(logoImage.width() * 70, logoImage.height() * 300);
    EXPECT_EQ(markImage.width(), markImage.height());
    // The logo draws only from the middle of its box to short of its right end: the footer's
    // text stands to its left and the small mark over its last tenth on the card.
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < logoImage.height(); ++y) {
        for (int x = 0; x < logoImage.width(); ++x) {
            if (qAlpha(logoImage.pixel(x, y)) == 0) continue;
            const bool within = x >= logoImage.width() / 2 && x < logoImage.width() * 29 / 30;
            (within ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, logoImage.width() * logoImage.height() / 20);
    EXPECT_EQ(qAlpha(markImage.pixel(markImage.width() / 2, markImage.height() / 2)), 255);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text is drawn as outlines, which needs the application's font database.
    QGuiApplication app(argc, argv);
    artgen::chooseFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
