#include "catalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace artgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kImagePrefix = "images/";

json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Every text value beginning with "images/" anywhere inside `value`.
void collectImagePaths(const json& value, std::set<std::string>& out) {
    if (value.is_object() || value.is_array()) {
        for (const json& child : value) collectImagePaths(child, out);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.starts_with(kImagePrefix)) out.insert(text);
    }
}

std::string textField(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int intField(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

CharacterInfo characterFrom(const json& entry) {
    CharacterInfo info;
    info.id = textField(entry, "id");
    info.name = textField(entry, "ENname");
    info.element = elementFromAssetWord(textField(entry, "element"));
    info.weapon = weaponFromAssetWord(textField(entry, "weapon"));
    info.rarity = intField(entry, "rarity");
    return info;
}

WeaponInfo weaponFrom(const json& entry) {
    WeaponInfo info;
    info.id = textField(entry, "id");
    info.name = textField(entry, "ENname");
    info.kind = weaponFromAssetWord(textField(entry, "type"));
    info.rarity = intField(entry, "rarity");
    return info;
}

std::string fileStem(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

// The part of a file stem after its last underscore ("10000002_combat1" -> "combat1").
std::string slotOf(const std::string& path) {
    std::string stem = fileStem(path);
    size_t underscore = stem.find_last_of('_');
    return underscore == std::string::npos ? stem : stem.substr(underscore + 1);
}

std::string ownerOf(const std::string& path) {
    std::string stem = fileStem(path);
    return stem.substr(0, stem.find_last_of('_'));
}

// Up to two initials of the significant words of `words` (separated by '_', '-' or ' ').
std::string wordInitials(const std::string& words) {
    static const std::set<std::string> kSmallWords = {"a", "an", "the", "of", "in"};
    std::string initials;
    std::string word;
    auto flush = [&] {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (!word.empty() && !kSmallWords.contains(lower) && initials.size() < 2)
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        word.clear();
    };
    for (char c : words) {
        if (c == '_' || c == '-' || c == ' ') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return initials;
}

// Pictures of the characters in the character table, which have their own file names.
struct TableImage {
    const char* path;
    const char* characterId;
    bool splash;
};
constexpr TableImage kTableImages[] = {
    {"images/ganyu.png", "10000037", false},
    {"images/2021010519290354247.png", "10000037", true},
    {"images/yoimiya.png", "10000049", false},
    {"images/yoimiyalarge.png", "10000049", true},
    {"images/ayaka.png", "10000002", false},
    {"images/ayakalarge.png", "10000002", true},
    {"images/raiden.png", "10000052", false},
    {"images/Character_Raiden_Shogun_Portrait.png", "10000052", true},
    {"images/eula.png", "10000051", false},
    {"images/2021051011361876265.png", "10000051", true},
    {"images/hutao.png", "10000046", false},
    {"images/2021022415001674243.png", "10000046", true},
    {"images/itto.png", "10000057", false},
    {"images/Arataki-Itto-Splash-Art.png", "10000057", true},
    {"images/xiao.png", "10000026", false},
    {"images/2021012215472837805.png", "10000026", true},
    {"images/zhongli.png", "10000030", false},
    {"images/2020112310525611957.png", "10000030", true},
    {"images/yaemiko.png", "10000058", false},
    {"images/yaemiko_splash.png", "10000058", true},
    {"images/ayato.png", "10000066", false},
    {"images/ayato_gacha_splash.png", "10000066", true},
    {"images/xingqiu.png", "10000025", false},
    {"images/xingqiu_splash.png", "10000025", true},
    {"images/xiangling.png", "10000023", false},
    {"images/xiangling_splash.png", "10000023", true},
    {"images/yelan.png", "10000060", false},
    {"images/yelan_splash.png", "10000060", true},
    {"images/tartaglia.png", "10000033", false},
    {"images/tartaglia_gacha_splash.png", "10000033", true},
    {"images/kokomi.png", "10000054", false},
    {"images/kokomi_gacha_splash.png", "10000054", true},
    {"images/tighnari.png", "10000069", false},
    {"images/tighnari_gacha_splash.png", "10000069", true},
    {"images/nilou.png", "10000070", false},
    {"images/nilou_splash.png", "10000070", true},
    {"images/cyno.png", "10000071", false},
    {"images/cyno_splash.png", "10000071", true},
    {"images/nahida.png", "10000073", false},
    {"images/nahida_gacha_splash.png", "10000073", true},
    {"images/keqing_042_icon.png", "10000042", false},
    {"images/keqing.png", "10000042", true},
    {"images/fischl_031_icon.png", "10000031", false},
    {"images/fischl.png", "10000031", true},
    {"images/wanderer_075_icon.png", "10000075", false},
    {"images/wanderer_075_gacha_splash.png", "10000075", true},
    {"images/alhaitham.png", "10000078", false},
    {"images/alhatham_078_gacha_splash.png", "10000078", true},
    {"images/dehya.png", "10000079", false},
    {"images/dehya_079_gacha_splash.png", "10000079", true},
    {"images/baizhu.png", "10000082", false},
    {"images/baizhuer_082_gacha_splash.png", "10000082", true},
    {"images/jean.png", "10000003", false},
    {"images/jeansplash.png", "10000003", true},
    {"images/noelle.png", "10000034", false},
    {"images/noellesplash.png", "10000034", true},
    {"images/UI_AvatarIcon_Liney.png", "10000084", false},
    {"images/UI_Gacha_AvatarImg_Liney.png", "10000084", true},
    {"images/diy.png", "diy", false},
    {"images/diysplash.png", "diy", true},
};

struct ElementImage {
    const char* path;
    Element element;
};
constexpr ElementImage kElementImages[] = {
    {"images/2020022017252827007.png", Element::anemo},
    {"images/2020030519415152701.png", Element::geo},
    {"images/2020060220525531988.png", Element::cryo},
    {"images/2020031618522830538.png", Element::pyro},
    {"images/2020032418103378010.png", Element::hydro},
    {"images/2020082817414588799.png", Element::electro},
    {"images/Element_Dendro.png", Element::dendro},
};

// Artifact set pictures named by number; the label is the set's short name.
struct NumberedSetImage {
    const char* path;
    const char* label;
};
constexpr NumberedSetImage kNumberedSetImages[] = {
    {"images/UI_RelicIcon_15027_4.png", "D"}, {"images/UI_RelicIcon_15028_4.png", "F"},
    {"images/UI_RelicIcon_15029_4.png", "N"}, {"images/UI_RelicIcon_15030_4.png", "G"},
    {"images/UI_RelicIcon_15031_4.png", "M"}, {"images/UI_RelicIcon_15032_4.png", "GS"},
};

CharacterInfo customCharacter() {
    CharacterInfo info;
    info.id = "diy";
    info.name = "Custom Character";
    info.element = Element::none;
    info.weapon = WeaponKind::custom;
    info.rarity = 5;
    info.custom = true;
    return info;
}

std::vector<std::string> readProgramImages(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::vector<std::string> paths;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (line.empty() || line.starts_with('#')) continue;
        if (!line.starts_with(kImagePrefix))
            throw std::runtime_error(file.string() + ": not an image path: " + line);
        paths.push_back(line);
    }
    return paths;
}

}  // namespace

Element elementFromAssetWord(const std::string& word) {
    static const std::map<std::string, Element> kWords = {
        {"wind", Element::anemo},   {"anemo", Element::anemo},      {"rock", Element::geo},
        {"geo", Element::geo},      {"ice", Element::cryo},         {"cryo", Element::cryo},
        {"fire", Element::pyro},    {"pyro", Element::pyro},        {"water", Element::hydro},
        {"hydro", Element::hydro},  {"electric", Element::electro}, {"electro", Element::electro},
        {"grass", Element::dendro}, {"dendro", Element::dendro},
    };
    auto it = kWords.find(word);
    return it == kWords.end() ? Element::none : it->second;
}

WeaponKind weaponFromAssetWord(const std::string& word) {
    static const std::map<std::string, WeaponKind> kWords = {
        {"sword", WeaponKind::sword},       {"catalyst", WeaponKind::catalyst},
        {"claymore", WeaponKind::claymore}, {"bow", WeaponKind::bow},
        {"pole", WeaponKind::pole},         {"polearm", WeaponKind::pole},
    };
    auto it = kWords.find(word);
    return it == kWords.end() ? WeaponKind::custom : it->second;
}

std::vector<ImageJob> collectJobs(const fs::path& repo) {
    const fs::path assets = repo / "assets";
    std::map<std::string, ImageJob> jobs;
    std::map<std::string, CharacterInfo> characters;  // by id

    auto addCharacterFile = [&](const json& entry) {
        CharacterInfo info = characterFrom(entry);
        if (info.id.empty()) return;
        characters[info.id] = info;
        std::set<std::string> paths;
        collectImagePaths(entry, paths);
        const std::string portrait = textField(entry, "imageurl");
        const std::string splash = textField(entry, "imagelargeurl");
        for (const std::string& path : paths) {
            ImageJob job;
            job.path = path;
            job.character = info;
            if (path == portrait) {
                job.kind = ImageKind::portrait;
            } else if (path == splash) {
                job.kind = ImageKind::splash;
            } else if (path.starts_with("images/talents/")) {
                job.kind = ImageKind::talent;
                job.slot = slotOf(path);
            } else if (path.starts_with("images/constellations/")) {
                job.kind = ImageKind::constellation;
                job.slot = slotOf(path);
            } else {
                job.kind = ImageKind::placeholder;
                job.label = fileStem(path);
            }
            jobs.emplace(path, job);
        }
    };
    auto addWeaponFile = [&](const json& entry) {
        WeaponInfo info = weaponFrom(entry);
        std::set<std::string> paths;
        collectImagePaths(entry, paths);
        for (const std::string& path : paths) {
            ImageJob job;
            job.path = path;
            job.kind = ImageKind::weapon;
            job.weapon = info;
            jobs.emplace(path, job);
        }
    };

    auto sortedJsonFiles = [](const fs::path& dir) {
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(dir))
            if (item.path().extension() == ".json") files.push_back(item.path());
        std::sort(files.begin(), files.end());
        return files;
    };

    // The per-character files are the richest source; the list adds anything they miss.
    for (const fs::path& file : sortedJsonFiles(assets / "character"))
        addCharacterFile(readJson(file));
    for (const json& entry : readJson(assets / "characterlist.json").at("data"))
        addCharacterFile(entry);
    for (const fs::path& file : sortedJsonFiles(assets / "weapon")) addWeaponFile(readJson(file));
    for (const json& entry : readJson(assets / "weaponlist.json").at("data")) addWeaponFile(entry);

    // Talent and constellation pictures may be named outside their character's file.
    for (auto& [path, job] : jobs) {
        if ((job.kind == ImageKind::talent || job.kind == ImageKind::constellation) &&
            job.character.id.empty()) {
            auto it = characters.find(ownerOf(path));
            if (it != characters.end()) job.character = it->second;
        }
    }

    for (const std::string& path : readProgramImages(repo / "tools/artgen/program_images.txt")) {
        if (jobs.contains(path)) continue;
        ImageJob job;
        job.path = path;
        job.kind = ImageKind::placeholder;
        job.label = fileStem(path);
        const std::string stem = fileStem(path);

        bool known = false;
        for (const TableImage& image : kTableImages) {
            if (path != image.path) continue;
            known = true;
            job.kind = image.splash ? ImageKind::splash : ImageKind::portrait;
            if (std::string(image.characterId) == "diy") {
                job.character = customCharacter();
            } else if (auto it = characters.find(image.characterId); it != characters.end()) {
                job.character = it->second;
            } else {
                std::cerr << "warning: no character " << image.characterId << " for " << path
                          << "\n";
                job.kind = ImageKind::placeholder;
            }
        }
        for (const ElementImage& image : kElementImages) {
            if (path != image.path) continue;
            known = true;
            job.kind = ImageKind::elementIcon;
            job.element = image.element;
        }
        for (const NumberedSetImage& image : kNumberedSetImages) {
            if (path != image.path) continue;
            known = true;
            job.kind = ImageKind::artifactSet;
            job.label = image.label;
        }
        if (!known) {
            if (path.starts_with("images/weapon/Icon_")) {
                std::string word = stem.substr(5);
                std::transform(word.begin(), word.end(), word.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                job.kind = ImageKind::weaponTypeIcon;
                job.weaponKind = weaponFromAssetWord(word);
            } else if (path.starts_with("images/Icon_")) {
                static const std::map<std::string, ArtifactPiece> kPieces = {
                    {"Flower", ArtifactPiece::flower},   {"Plume", ArtifactPiece::plume},
                    {"Sands", ArtifactPiece::sands},     {"Goblet", ArtifactPiece::goblet},
                    {"Circlet", ArtifactPiece::circlet},
                };
                std::string word = stem.substr(5, stem.find('_', 5) - 5);
                if (auto it = kPieces.find(word); it != kPieces.end()) {
                    job.kind = ImageKind::artifactPiece;
                    job.piece = it->second;
                }
            } else if (path.starts_with("images/Item_")) {
                job.kind = ImageKind::artifactSet;
                job.label = wordInitials(stem.substr(5));
            } else if (path.starts_with("images/appicon/icon")) {
                job.kind = ImageKind::appIcon;
                job.variant = std::max(0, std::atoi(stem.c_str() + 4) - 1) % 4;
            } else if (path == "images/AvatarIcon.png") {
                job.kind = ImageKind::avatarIcon;
            } else if (path.starts_with("images/characters/")) {
                bool splash = stem.ends_with("_splash");
                std::string id = splash ? stem.substr(0, stem.size() - 7) : stem;
                if (auto it = characters.find(id); it != characters.end()) {
                    job.kind = splash ? ImageKind::splash : ImageKind::portrait;
                    job.character = it->second;
                }
            }
        }
        jobs.emplace(path, job);
    }

    std::vector<ImageJob> out;
    out.reserve(jobs.size());
    for (auto& [path, job] : jobs) out.push_back(std::move(job));
    return out;
}

}  // namespace artgen
