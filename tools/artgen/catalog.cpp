/*
 * Turns character and weapon JSON, the program's set tables and a text list of image paths into a
 * list of image jobs, each saying what kind of picture a path stands for and what it shows.
 * collectJobs drives the work: small readers turn JSON entries into info records, a recursive scan
 * finds the image paths in them, and a map keyed by path gathers the jobs. The order of steps
 * matters, since weapon labels are chosen by comparing the weapon jobs with each other, and the
 * text list looks up characters that the JSON has already supplied. The short labels come from
 * helpers that cut names by UTF-8 character.
 */
#include "catalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/game/artifact.h"
#include "core/game/constant_tables.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both the JSON scan and the reader of the text list test for this prefix, so each job path begins
// with it.
constexpr std::string_view kImagePrefix = "images/";

// Parse errors are caught and thrown again with the file name in front, because the library's own
// message does not say which file was being read.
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
    // Iterating a JSON object yields its values, so keys are not looked at. Numbers, booleans and
    // null fall through both branches, and the set drops a path that occurs twice.
    if (value.is_object() || value.is_array()) {
        for (const json& child : value) collectImagePaths(child, out);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.starts_with(kImagePrefix)) out.insert(text);
    }
}

// A missing key and a value of another type both give an empty string, so callers test for empty
// instead of catching exceptions.
std::string textField(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives 0 when the key is missing or the value is not stored as an integer; 5.0 and "5" both count
// as not an integer.
int intField(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Missing fields do not fail here: the element becomes none, the weapon custom and the rarity 0.
// The id may come back empty, which the caller has to check.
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

// With no slash, find_last_of returns npos and adding 1 wraps to 0, so the whole text is the name.
// With no dot, the length is npos and nothing is cut.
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

// Takes what stands before the last underscore, so "10000002_combat1" gives "10000002"; a stem
// without an underscore comes back whole.
std::string ownerOf(const std::string& path) {
    std::string stem = fileStem(path);
    return stem.substr(0, stem.find_last_of('_'));
}

// Pictures of the characters in the character table, which have their own file names.
struct TableImage {
    const char* path;
    // Looked up as a key among the characters read from JSON, except "diy", which collectJobs
    // answers with customCharacter.
    const char* characterId;
    bool splash;
};
// Matched by the complete path, so a renamed picture must be changed here too, or it falls through
// to the rules that go by file name.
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
// Most of these file names say nothing about the element, so the link has to be spelled out by
// exact path.
constexpr ElementImage kElementImages[] = {
    {"images/2020022017252827007.png", Element::anemo},
    {"images/2020030519415152701.png", Element::geo},
    {"images/2020060220525531988.png", Element::cryo},
    {"images/2020031618522830538.png", Element::pyro},
    {"images/2020032418103378010.png", Element::hydro},
    {"images/2020082817414588799.png", Element::electro},
    {"images/Element_Dendro.png", Element::dendro},
};

// Stands in for a character table entry under the id "diy", with fixed values instead of ones read
// from JSON.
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

// Reads one path per line, skipping blank lines and lines that start with '#'. Anything else must
// begin with the image prefix, or the whole run stops with an exception that quotes the line.
std::vector<std::string> readProgramImages(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::vector<std::string> paths;
    std::string line;
    while (std::getline(in, line)) {
        // Trailing white space goes first, which also removes the '\r' of Windows line ends.
        // Leading space is kept, so an indented path or comment is rejected below. The cast is
        // needed because isspace is undefined for negative char values.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (line.empty() || line.starts_with('#')) continue;
        if (!line.starts_with(kImagePrefix))
            throw std::runtime_error(file.string() + ": not an image path: " + line);
        paths.push_back(line);
    }
    return paths;
}

// The artifact set pictures by image path: the set's English name and its place in the set
// picker. Both come from the program's own set tables, so a badge cannot show another set's name
// (the picture files are named after a set's flower, not after the set).
struct SetPicture {
    std::string name;
    int place = 0;
};
std::map<std::string, SetPicture> setPictures() {
    std::map<std::string, SetPicture> pictures;
    int place = 0;
    for (ArtifactSet set : allArtifactSets()) {
        const ArtifactSetInfo& setInfo = info(set);
        // The picture is looked up by the set's name, while the text kept for display is its
        // label.
        if (auto image = findArtifactSetImage(setInfo.name))
            pictures[std::string(*image)] = {std::string(setInfo.label), place};
        // Counts sets without a picture too, so place stays the set's index in allArtifactSets.
        // Moving this into the if would shift the later sets.
        ++place;
    }
    return pictures;
}

// Byte length of the UTF-8 character that starts with `lead`.
size_t utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The first `count` characters of `word`, the first upper-cased and the rest lower-cased (only
// ASCII letters change case).
std::string leadingLetters(const std::string& word, size_t count) {
    std::string out;
    size_t at = 0;
    for (size_t n = 0; n < count && at < word.size(); ++n) {
        // A multi-byte character cut off at the end of the word is limited to the bytes that
        // remain, which keeps `at` from running past the end.
        const size_t length = std::min(utf8Length(word[at]), word.size() - at);
        std::string letter = word.substr(at, length);
        // Only single bytes change case; altering one byte of a longer sequence would spoil the
        // character. For example, "sTING" with count 2 gives "St".
        if (length == 1) {
            const auto c = static_cast<unsigned char>(letter[0]);
            letter[0] = static_cast<char>(n == 0 ? std::toupper(c) : std::tolower(c));
        }
        out += letter;
        at += length;
    }
    return out;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Steps through the word just as leadingLetters does, so the count is the largest number of
// letters that function can show.
size_t letterCount(const std::string& word) {
    size_t count = 0;
    for (size_t at = 0; at < word.size(); at += utf8Length(word[at])) ++count;
    return count;
}

// A short form shows the first three significant words at most.
constexpr size_t kShownWords = 3;

// The words of an English name that its short form is made of (see shortName).
std::vector<std::string> significantWords(const std::string& name) {
    static const std::set<std::string> kSmallWords = {"a",  "an",  "the", "of", "in",
                                                      "to", "for", "and", "on"};
    std::string clean;
    int brackets = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '(') ++brackets;
        // Only a ')' that closes an open bracket is swallowed; an unmatched one stays in the text.
        // An unclosed '(' hides the rest of the name.
        if (c == ')' && brackets > 0) {
            --brackets;
            continue;
        }
        if (brackets > 0 || c == '"' || c == '\'') continue;
        // This apostrophe takes three bytes in UTF-8. Skipping two here plus the loop's own step
        // passes all three, so "Wolf’s" becomes "Wolfs" and stays one word.
        if (name.compare(i, 3, "\u2019") == 0) {  // typographic apostrophe
            i += 2;
            continue;
        }
        // A hyphen becomes a space so that both halves count as words: "Long-Bow" gives "Long" and
        // "Bow".
        clean += c == '-' ? ' ' : c;
    }
    std::vector<std::string> words, significant;
    std::istringstream in(clean);
    for (std::string word; in >> word;) {
        words.push_back(word);
        // Compared in lower case, so "The" and "the" are both dropped, but the word is kept as
        // written.
        if (!kSmallWords.contains(lowerCase(word))) significant.push_back(word);
    }
    // A name made only of small words, such as "The", falls back to all its words, so it still
    // gets a label.
    return significant.empty() ? words : significant;
}

// The short form of `words` with letters[i] leading letters of word i; a lone word shows at least
// three, since one or two letters of a single word say little.
std::string shortForm(const std::vector<std::string>& words, const std::vector<size_t>& letters) {
    if (words.size() == 1)
        return leadingLetters(words.front(), std::max<size_t>(3, letters.front()));
    std::string out;
    for (size_t i = 0; i < words.size() && i < kShownWords; ++i)
        out += leadingLetters(words[i], letters[i]);
    return out;
}

}  // namespace

// Starts with one letter per word: "The Wolf's Gravestone" keeps "Wolfs" and "Gravestone" and
// gives "WG". It does not compare names, so two names may share a result; distinctShortNames
// handles that.
std::string shortName(const std::string& englishName) {
    const std::vector<std::string> words = significantWords(englishName);
    return shortForm(words, std::vector<size_t>(words.size(), 1));
}

// Returns labels in the order of the input. "Iron Sting" and "Iron Sword" both start as "IS";
// their first words match, so the second ones grow and give "ISt" and "ISw". Names whose shown
// words are all equal keep the same label.
std::vector<std::string> distinctShortNames(const std::vector<std::string>& names) {
    std::vector<std::vector<std::string>> words;
    std::vector<std::vector<size_t>> letters;
    for (const std::string& name : names) {
        words.push_back(significantWords(name));
        letters.emplace_back(words.back().size(), 1);
    }
    std::vector<std::string> out(names.size());
    // Each round gives one more letter to the first shown word in which two colliding names
    // differ; words have finitely many letters, so the rounds end.
    for (int round = 0; round < 64; ++round) {
        // All labels are rebuilt and all pairs compared again in each round, since a label that
        // grew may now collide with a different one.
        for (size_t i = 0; i < names.size(); ++i) out[i] = shortForm(words[i], letters[i]);
        // Growth is gathered in sets and applied after the comparison, so a word gains one letter
        // per round however many names it collides with.
        std::vector<std::set<size_t>> grow(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t j = i + 1; j < names.size(); ++j) {
                if (out[i] != out[j]) continue;
                // Only words present in both names and within the shown limit are compared;
                // growing a later word would not change the label.
                const size_t shown = std::min({words[i].size(), words[j].size(), kShownWords});
                for (size_t w = 0; w < shown; ++w) {
                    if (lowerCase(words[i][w]) == lowerCase(words[j][w])) continue;
                    grow[i].insert(w);
                    grow[j].insert(w);
                    break;
                }
            }
        }
        bool grown = false;
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t w : grow[i]) {
                // A word already shown in full cannot grow, though its rival still may. With "Sun
                // Bow" and "Sunset Bow", "Sun" stops at three letters and the other goes on to
                // "SunsB".
                if (letters[i][w] < letterCount(words[i][w])) {
                    ++letters[i][w];
                    grown = true;
                }
            }
        }
        if (!grown) break;
    }
    return out;
}

// Accepts two words for each element. The match is case-sensitive, and an unknown or empty word
// gives none instead of an error.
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

// Expects lower case, so callers with capitalised words must convert them first. Unknown words
// give custom.
WeaponKind weaponFromAssetWord(const std::string& word) {
    static const std::map<std::string, WeaponKind> kWords = {
        {"sword", WeaponKind::sword},       {"catalyst", WeaponKind::catalyst},
        {"claymore", WeaponKind::claymore}, {"bow", WeaponKind::bow},
        {"pole", WeaponKind::pole},         {"polearm", WeaponKind::pole},
    };
    auto it = kWords.find(word);
    return it == kWords.end() ? WeaponKind::custom : it->second;
}

// Jobs are added with emplace, which leaves an existing entry alone, so the first source to name a
// path decides its job. The order is character files, character list, weapon files, weapon list,
// then the text list. A file that cannot be opened or parsed ends the run with an exception.
std::vector<ImageJob> collectJobs(const fs::path& repo) {
    const fs::path assets = repo / "assets";
    std::map<std::string, ImageJob> jobs;
    std::map<std::string, CharacterInfo> characters;  // by id

    auto addCharacterFile = [&](const json& entry) {
        CharacterInfo info = characterFrom(entry);
        // Without an id the entry cannot be looked up later, so its pictures are left out as well.
        if (info.id.empty()) return;
        // Assignment lets a later entry with the same id replace the info, unlike the jobs below,
        // where the first one stays. Pictures from the text list therefore get the info read last.
        characters[info.id] = info;
        std::set<std::string> paths;
        collectImagePaths(entry, paths);
        const std::string portrait = textField(entry, "imageurl");
        const std::string splash = textField(entry, "imagelargeurl");
        for (const std::string& path : paths) {
            ImageJob job;
            job.path = path;
            job.character = info;
            // The two named fields are tested before the folders, so they win wherever the file
            // lies. If both hold the same path it becomes a portrait; a missing field is empty and
            // matches nothing.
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
                // Any other picture in the entry still gets a job, labelled with its file stem.
                job.kind = ImageKind::placeholder;
                job.label = fileStem(path);
            }
            jobs.emplace(path, job);
        }
    };
    // Unlike characters, weapons need no id here. The label stays unset until the weapons of a
    // kind can be compared.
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
        // Directory order is unspecified, and the first job for a path wins, so sorting keeps the
        // result the same from run to run.
        std::sort(files.begin(), files.end());
        return files;
    };

    // The per-character files are the richest source; the list adds anything they miss.
    for (const fs::path& file : sortedJsonFiles(assets / "character"))
        addCharacterFile(readJson(file));
    // The lists are held in named values: a range-for over a member of a temporary would walk
    // memory already freed.
    const json characterList = readJson(assets / "characterlist.json");
    for (const json& entry : characterList.at("data")) addCharacterFile(entry);
    for (const fs::path& file : sortedJsonFiles(assets / "weapon")) addWeaponFile(readJson(file));
    const json weaponList = readJson(assets / "weaponlist.json");
    for (const json& entry : weaponList.at("data")) addWeaponFile(entry);

    // Talent and constellation pictures may be named outside their character's file.
    for (auto& [path, job] : jobs) {
        if ((job.kind == ImageKind::talent || job.kind == ImageKind::constellation) &&
            job.character.id.empty()) {
            auto it = characters.find(ownerOf(path));
            if (it != characters.end()) job.character = it->second;
        }
    }

    // Two weapons of one kind must not look alike, so their short names are made distinct
    // within the kind.
    std::map<WeaponKind, std::vector<ImageJob*>> weaponsByKind;
    for (auto& [path, job] : jobs)
        if (job.kind == ImageKind::weapon) weaponsByKind[job.weapon.kind].push_back(&job);
    for (auto& [kind, weapons] : weaponsByKind) {
        std::vector<std::string> names;
        for (const ImageJob* job : weapons) names.push_back(job->weapon.name);
        const std::vector<std::string> labels = distinctShortNames(names);
        // names, labels and weapons share one index order. Two pictures of the same weapon have
        // equal names and so keep equal labels.
        for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->label = labels[i];
    }

    const std::map<std::string, SetPicture> sets = setPictures();
    for (const std::string& path : readProgramImages(repo / "tools/artgen/program_images.txt")) {
        // A path already described by the JSON data keeps that job; this also skips a path listed
        // twice in the text file.
        if (jobs.contains(path)) continue;
        ImageJob job;
        job.path = path;
        // Placeholder is the starting value, so a path that no rule below recognises still yields
        // a usable job with its stem as label.
        job.kind = ImageKind::placeholder;
        job.label = fileStem(path);
        const std::string stem = fileStem(path);

        bool known = false;
        for (const TableImage& image : kTableImages) {
            if (path != image.path) continue;
            known = true;
            job.kind = image.splash ? ImageKind::splash : ImageKind::portrait;
            // The conversion to std::string makes this compare text; == on two char pointers would
            // compare addresses.
            if (std::string(image.characterId) == "diy") {
                job.character = customCharacter();
            } else if (auto it = characters.find(image.characterId); it != characters.end()) {
                job.character = it->second;
            } else {
                std::cerr << "warning: no character " << image.characterId << " for " << path
                          << "\n";
                // `known` stays true here, so the rules by file name are skipped and the picture
                // remains a placeholder after the warning.
                job.kind = ImageKind::placeholder;
            }
        }
        for (const ElementImage& image : kElementImages) {
            if (path != image.path) continue;
            known = true;
            job.kind = ImageKind::elementIcon;
            job.element = image.element;
        }
        if (auto it = sets.find(path); it != sets.end()) {
            known = true;
            job.kind = ImageKind::artifactSet;
            job.label = shortName(it->second.name);
            // The set's place goes along with its short name, which may be the same for two sets.
            job.emblem = it->second.place;
        }
        if (!known) {
            if (path.starts_with("images/weapon/Icon_")) {
                // Drops the five characters of "Icon_" and lower-cases the rest, as
                // weaponFromAssetWord expects: "Icon_Sword" becomes "sword".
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
                // Takes the word between the first and second underscore: "Icon_Flower_x" has its
                // second one at 11, so 6 characters are kept. Without a second underscore the
                // length is huge and substr stops at the end. Words not in the table leave the job
                // a placeholder.
                std::string word = stem.substr(5, stem.find('_', 5) - 5);
                if (auto it = kPieces.find(word); it != kPieces.end()) {
                    job.kind = ImageKind::artifactPiece;
                    job.piece = it->second;
                }
            } else if (path.starts_with("images/appicon/icon")) {
                job.kind = ImageKind::appIcon;
                // Maps the number after "icon" to 0 through 3: icon1 gives 0, icon4 gives 3 and
                // icon5 gives 0 again. With no number atoi returns 0, and max keeps the -1 from
                // becoming a negative variant.
                job.variant = std::max(0, std::atoi(stem.c_str() + 4) - 1) % 4;
            } else if (path == "images/AvatarIcon.png") {
                job.kind = ImageKind::avatarIcon;
            } else if (path == "images/showcase_logo.png") {
                job.kind = ImageKind::showcaseLogo;
            } else if (path == "images/card_mark.png") {
                job.kind = ImageKind::cardMark;
            } else if (path.starts_with("images/characters/")) {
                bool splash = stem.ends_with("_splash");
                // The 7 is the length of "_splash". What remains must be a known character id,
                // otherwise the job stays a placeholder.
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
    // Walking the map gives the jobs in path order. They are moved out, so the map and the
    // pointers in weaponsByKind must not be used after this.
    for (auto& [path, job] : jobs) out.push_back(std::move(job));
    return out;
}

}  // namespace artgen
