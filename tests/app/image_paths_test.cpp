// Every image path the program can ask for resolves to a packaged, loadable picture: the paths
// named in the asset files and the ones the program's code names (tools/artgen/program_images.txt).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Failures come back as values, not exceptions. A resource that cannot be opened records a test
// failure and gives null, and bytes that are not JSON give a discarded value, because parse() is
// told not to throw. Neither contains "data", so the checks for that key stop a test early.
json readResourceJson(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << resource.toStdString();
        return json();
    }
    // The bytes stay in a named variable because parse() reads through pointers into them, with
    // the length taken from size() and not from a terminator.
    const QByteArray bytes = file.readAll();
    return json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

// Walks the value depth first. Looping over an object visits its values and not its keys, so a
// path used as a key is not collected. The set keeps one copy of a path named many times.
void collectImagePaths(const json& value, std::set<std::string>& out) {
    if (value.is_object() || value.is_array()) {
        for (const json& child : value) collectImagePaths(child, out);
    } else if (value.is_string() && value.get_ref<const std::string&>().starts_with("images/")) {
        out.insert(value.get<std::string>());
    }
}

// The packaged JSON files of one asset folder, such as ":/assets/character".
std::vector<QString> resourceJsonFiles(const QString& folder) {
    // The folder is put back in front of each name because entryList() returns bare file names,
    // sorted here by name.
    std::vector<QString> files;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        files.push_back(folder + QLatin1Char('/') + name);
    return files;
}

// Reads the list from the source tree and not from the resources. Repeated lines are kept in the
// vector, so the caller can report a path listed twice.
std::vector<std::string> programImagePaths() {
    std::vector<std::string> paths;
    QFile file(QStringLiteral(SULDANE_SOURCE_DIR "/tools/artgen/program_images.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot open program_images.txt";
        return paths;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        paths.push_back(line.toStdString());
    }
    return paths;
}

// Paths among `paths` that do not load as an image from the packaged resources.
std::vector<std::string> unloadable(const std::set<std::string>& paths) {
    // QImage is null both for a path that is not packaged and for a file it cannot decode, so
    // either one counts as missing here.
    std::vector<std::string> missing;
    for (const std::string& path : paths)
        if (QImage(QStringLiteral(":/") + QString::fromStdString(path)).isNull())
            missing.push_back(path);
    return missing;
}

// Keeps a failure message short: 20 paths give 15 lines and then "...", while exactly 15 give no
// "...".
std::string firstFew(const std::vector<std::string>& paths) {
    std::string text;
    for (size_t i = 0; i < paths.size() && i < 15; ++i) text += "\n  " + paths[i];
    if (paths.size() > 15) text += "\n  ...";
    return text;
}

TEST(ImagePaths, EveryImageNamedByTheAssetFilesIsPackaged) {
    const json characterList = readResourceJson(QStringLiteral(":/assets/characterlist.json"));
    const json weaponList = readResourceJson(QStringLiteral(":/assets/weaponlist.json"));
    // operator[] on a const json needs the key to exist, so both lists are checked before their
    // "data" is read below.
    ASSERT_TRUE(characterList.contains("data"));
    ASSERT_TRUE(weaponList.contains("data"));

    std::set<std::string> paths;
    collectImagePaths(characterList, paths);
    collectImagePaths(weaponList, paths);
    const std::vector<QString> characterFiles =
        resourceJsonFiles(QStringLiteral(":/assets/character"));
    const std::vector<QString> weaponFiles = resourceJsonFiles(QStringLiteral(":/assets/weapon"));
    // This compares counts only: one file for each list entry. It does not match names to entries.
    EXPECT_EQ(characterFiles.size(), characterList["data"].size());
    EXPECT_EQ(weaponFiles.size(), weaponList["data"].size());
    for (const QString& file : characterFiles) {
        const json character = readResourceJson(file);
        ASSERT_FALSE(character.is_discarded()) << file.toStdString();
        // Each character names its portrait, splash, talent and constellation icons.
        std::set<std::string> own;
        collectImagePaths(character, own);
        // The set counts distinct paths, so 2 + 6 + 3 = 11 different pictures are needed; an icon
        // named twice in one file counts once.
        EXPECT_GE(own.size(), 2u + 6u + 3u) << file.toStdString();
        paths.insert(own.begin(), own.end());
    }
    for (const QString& file : weaponFiles) collectImagePaths(readResourceJson(file), paths);

    // 128 characters with at least 11 pictures each, 77 weapons.
    EXPECT_GE(paths.size(), 128u * 11u + 77u);
    const std::vector<std::string> missing = unloadable(paths);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << paths.size()
                                 << " image paths do not load:" << firstFew(missing);
}

TEST(ImagePaths, EveryImageNamedByTheProgramIsPackaged) {
    const std::vector<std::string> listed = programImagePaths();
    ASSERT_FALSE(listed.empty());
    std::set<std::string> paths;
    for (const std::string& path : listed) {
        EXPECT_TRUE(path.starts_with("images/")) << path;
        // insert() returns false in `second` when the path is already in the set, which is how a
        // repeated line shows up.
        EXPECT_TRUE(paths.insert(path).second) << "listed twice: " << path;
    }
    for (const char* expected :
         {"images/diy.png", "images/diysplash.png", "images/weapon/Icon_Sword.png",
          "images/Icon_Flower_of_Life.png", "images/Element_Dendro.png", "images/AvatarIcon.png"})
        EXPECT_TRUE(paths.contains(expected)) << expected;
    const std::vector<std::string> missing = unloadable(paths);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << paths.size()
                                 << " image paths do not load:" << firstFew(missing);
}

TEST(ImagePaths, PortraitsAreSquareAndSplashesLandscape) {
    const json characterList = readResourceJson(QStringLiteral(":/assets/characterlist.json"));
    ASSERT_TRUE(characterList.contains("data"));
    ASSERT_FALSE(characterList["data"].empty());
    for (const json& character : characterList["data"]) {
        // A missing key gives an empty path, which loads as a null image and stops the test at the
        // checks below.
        const std::string portrait = character.value("imageurl", "");
        const std::string splash = character.value("imagelargeurl", "");
        const QImage portraitImage(QStringLiteral(":/") + QString::fromStdString(portrait));
        const QImage splashImage(QStringLiteral(":/") + QString::fromStdString(splash));
        ASSERT_FALSE(portraitImage.isNull()) << portrait;
        ASSERT_FALSE(splashImage.isNull()) << splash;
        EXPECT_EQ(portraitImage.width(), portraitImage.height()) << portrait;
        EXPECT_GT(splashImage.width(), splashImage.height()) << splash;
    }
}

}  // namespace
