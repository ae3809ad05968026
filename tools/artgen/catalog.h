// What the artwork generator knows about the images it has to draw: the image paths named in the
// asset files and in program_images.txt, and for each path what it depicts.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace artgen {

// Element keys as the artwork uses them; "none" covers the custom character and unknown words.
enum class Element { anemo, geo, cryo, pyro, hydro, electro, dendro, none };

// Weapon kinds; "custom" is the player-defined weapon.
enum class WeaponKind { sword, catalyst, claymore, bow, pole, custom };

enum class ArtifactPiece { flower, plume, sands, goblet, circlet };

struct CharacterInfo {
    std::string id;
    std::string name;  // English name
    Element element = Element::none;
    WeaponKind weapon = WeaponKind::custom;
    int rarity = 0;
    bool custom = false;  // the player-defined character
};

struct WeaponInfo {
    std::string id;
    std::string name;
    WeaponKind kind = WeaponKind::custom;
    int rarity = 0;
};

enum class ImageKind {
    portrait,        // square character portrait
    splash,          // landscape character picture
    weapon,          // weapon picture
    talent,          // talent icon
    constellation,   // constellation icon
    elementIcon,     // symbol of an element
    weaponTypeIcon,  // symbol of a weapon type
    artifactPiece,   // symbol of an artifact piece
    artifactSet,     // emblem of an artifact set
    appIcon,         // launcher icon variant
    avatarIcon,      // generic "character" tab icon
    showcaseLogo,    // the player-showcase service's logo on the damage card
    cardMark,        // the program's small mark in the damage card's corner
    placeholder,     // anything else
};

// One image to draw.
struct ImageJob {
    std::string path;  // relative to the repository, starts with "images/"
    ImageKind kind = ImageKind::placeholder;
    CharacterInfo character;  // portrait, splash, talent, constellation
    WeaponInfo weapon;        // weapon
    std::string slot;         // talent: "combat1", "passive2", ...; constellation: "c1" .. "c6"
    Element element = Element::none;              // elementIcon
    WeaponKind weaponKind = WeaponKind::sword;    // weaponTypeIcon
    ArtifactPiece piece = ArtifactPiece::flower;  // artifactPiece
    std::string label;  // weapon, artifactSet, placeholder: the short name to show
    int variant = 0;    // appIcon: 0 .. 3
    int emblem = 0;     // artifactSet: the set's place in the set picker (picks hue and shape)
};

Element elementFromAssetWord(const std::string& word);
WeaponKind weaponFromAssetWord(const std::string& word);

// The short form of an English name shown on a picture: the initials of its first three
// significant words ("Blizzard Strayer" -> "BS", "Tenacity of the Millelith" -> "TM"), or the
// first three letters of a one-word name ("Rust" -> "Rus"). Quotes, apostrophes and text in
// brackets do not count; hyphens separate words.
std::string shortName(const std::string& englishName);

// One short name per entry of `names`, in the same order, that tells the different names apart:
// where two short forms collide, both take more letters of the first word in which the names
// differ ("Freedom-Sworn", "Favonius Sword" -> "FrS", "FaS").
std::vector<std::string> distinctShortNames(const std::vector<std::string>& names);

// Reads the asset files under `repo`/assets and `repo`/tools/artgen/program_images.txt and returns
// one job per distinct image path, sorted by path. Weapons carry a short name that differs from
// every other weapon of their kind; artifact sets carry the initials of their own English name.
// Throws std::runtime_error on unreadable input.
std::vector<ImageJob> collectJobs(const std::filesystem::path& repo);

}  // namespace artgen
