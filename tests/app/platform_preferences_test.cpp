// The preferences stores: typed values, persistence across instances, atomic writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "app/platform/file_preferences.h"
#include "app/platform/memory_preferences.h"
#include "platform_test_support.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both stores must keep the same contract; each case runs against each store.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const QString& path)> make;
};

const StoreKind kStores[] = {
    {"file", [](const QString& path) { return std::make_unique<FilePreferences>(path); }},
    {"memory", [](const QString&) { return std::make_unique<MemoryPreferences>(); }},
};

void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class PreferencesContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    std::unique_ptr<Preferences> make() { return GetParam().make(dir.filePath("prefs.json")); }
    QTemporaryDir dir;
};

TEST_P(PreferencesContract, ValuesComeBackOnlyAsTheTypeTheyWereStoredWith) {
    auto store = make();
    ASSERT_TRUE(store->setString("savedstate", QStringLiteral("{\"character\":\"ganyu\"}")));
    ASSERT_TRUE(store->setStringList("items", {QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(store->setInt("theme", 37));

    EXPECT_EQ(store->getString("savedstate"), QStringLiteral("{\"character\":\"ganyu\"}"));
    EXPECT_EQ(store->getStringList("items"), QStringList({"a", "b"}));
    EXPECT_EQ(store->getInt("theme"), 37);

    // Asking for another type, or for a key never written, answers nothing.
    EXPECT_FALSE(store->getInt("savedstate"));
    EXPECT_FALSE(store->getStringList("savedstate"));
    EXPECT_FALSE(store->getString("items"));
    EXPECT_FALSE(store->getInt("items"));
    EXPECT_FALSE(store->getString("theme"));
    EXPECT_FALSE(store->getStringList("theme"));
    EXPECT_FALSE(store->getString("uid"));
}

TEST_P(PreferencesContract, ReplacingRemovingAndEdgeValues) {
    auto store = make();
    ASSERT_TRUE(store->setString("uid", QStringLiteral("800000001")));
    ASSERT_TRUE(store->setInt("uid", 5));  // a key changes type when written with another
    EXPECT_EQ(store->getInt("uid"), 5);
    EXPECT_FALSE(store->getString("uid"));

    ASSERT_TRUE(store->remove("uid"));
    EXPECT_FALSE(store->getInt("uid"));
    EXPECT_TRUE(store->remove("never-written"));

    const struct {
        const char* key;
        qint64 value;
    } ints[] = {{"zero", 0},
                {"negative", -12},
                {"beyond-double", (qint64(1) << 53) + 1},
                {"max", std::numeric_limits<qint64>::max()},
                {"min", std::numeric_limits<qint64>::min()}};
    for (const auto& c : ints) {
        ASSERT_TRUE(store->setInt(c.key, c.value));
        EXPECT_EQ(store->getInt(c.key), c.value) << c.key;
    }
    ASSERT_TRUE(store->setString("empty", QString()));
    EXPECT_EQ(store->getString("empty"), QString());
    ASSERT_TRUE(store->setStringList("none", {}));
    EXPECT_EQ(store->getStringList("none"), QStringList());
    const QString mixed = QStringLiteral("星级 スター \"quoted\"\n\ttabbed \\ slash");
    ASSERT_TRUE(store->setString("mixed", mixed));
    EXPECT_EQ(store->getString("mixed"), mixed);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContract, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

class FilePreferencesTest : public ::testing::Test {
  protected:
    QString path() const { return dir.filePath("config/preferences.json"); }
    QTemporaryDir dir;
};

TEST_F(FilePreferencesTest, EveryTypeSurvivesANewInstance) {
    const qint64 big = std::numeric_limits<qint64>::max();
    {
        FilePreferences store(path());
        ASSERT_TRUE(store.setString("savedstate", QStringLiteral("{\"weapon\":\"amos\"}")));
        ASSERT_TRUE(store.setStringList("items", {QStringLiteral("一"), QStringLiteral("")}));
        ASSERT_TRUE(store.setInt("big", big));
        ASSERT_TRUE(store.setString("gone", QStringLiteral("x")));
        ASSERT_TRUE(store.remove("gone"));
    }
    FilePreferences reopened(path());
    EXPECT_EQ(reopened.getString("savedstate"), QStringLiteral("{\"weapon\":\"amos\"}"));
    EXPECT_EQ(reopened.getStringList("items"), QStringList({QStringLiteral("一"), QString()}));
    EXPECT_EQ(reopened.getInt("big"), big);
    EXPECT_FALSE(reopened.getString("gone"));
}

TEST_F(FilePreferencesTest, AFileThatIsNotAnObjectIsKeptAsideAndTheStoreStartsEmpty) {
    QDir().mkpath(dir.filePath("config"));
    EXPECT_FALSE(FilePreferences(path()).keptAsideFile());
    const struct {
        QByteArray content;
        const char* aside;
    } cases[] = {
        {"{\"uid\": \"8000", ".bad"},
        {"[1, 2]", ".bad.2"},
        {"", ".bad.3"},
        // Whole JSON, but nested deeper than any file the program writes.
        {"{\"uid\": \"8000\", \"deep\": " + QByteArray(100, '[') + QByteArray(100, ']') + "}",
         ".bad.4"}};
    for (const auto& c : cases) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();

        LogCapture log;
        FilePreferences store(path());
        EXPECT_FALSE(store.getString("uid"));
        EXPECT_EQ(store.keptAsideFile(), path() + c.aside);
        EXPECT_EQ(readAll(path() + c.aside), c.content);
        EXPECT_TRUE(log.contains("not a JSON object"));
        ASSERT_TRUE(store.setString("uid", QStringLiteral("1")));
        EXPECT_EQ(FilePreferences(path()).getString("uid"), QStringLiteral("1"));
        EXPECT_FALSE(FilePreferences(path()).keptAsideFile());
    }
    // An earlier damaged file is never replaced by a later one.
    EXPECT_EQ(readAll(path() + ".bad"), cases[0].content);
}

TEST_F(FilePreferencesTest, ValuesOfTheWrongShapeInTheFileReadAsAbsent) {
    QDir().mkpath(dir.filePath("config"));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"fraction": 1.5, "mixedList": ["a", 1], "nested": {"a": 1}, "flag": true})");
    file.close();
    FilePreferences store(path());
    EXPECT_FALSE(store.getInt("fraction"));
    EXPECT_FALSE(store.getStringList("mixedList"));
    EXPECT_TRUE(store.contains("mixedList"));  // there, so nobody may write over it as absent
    EXPECT_FALSE(store.contains("absent"));
    EXPECT_FALSE(store.getString("nested"));
    EXPECT_FALSE(store.getInt("flag"));
}

// The file's inode: every write replaces the file by a new one renamed over it, so while the
// old file is held open (its inode cannot be reused) an unchanged inode means no write.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(FilePreferencesTest, StoringTheValuesAlreadyStoredLeavesTheFileAlone) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setString("savedstate", QStringLiteral("{\"weapon\":\"amos\"}")));
    ASSERT_TRUE(store.setStringList("items", {QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(store.setInt("theme", 3));
    QFile held(path());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const ino_t written = inodeOf(path());
    ASSERT_NE(written, ino_t(0));
    const QByteArray before = readAll(path());

    EXPECT_TRUE(store.setString("savedstate", QStringLiteral("{\"weapon\":\"amos\"}")));
    EXPECT_TRUE(store.setStringList("items", {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(store.setInt("theme", 3));
    EXPECT_TRUE(store.remove("absent"));
    EXPECT_EQ(inodeOf(path()), written);
    EXPECT_EQ(readAll(path()), before);

    // A value that differs is still written, through a new file.
    EXPECT_TRUE(store.setInt("theme", 4));
    EXPECT_NE(inodeOf(path()), written);
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 4);
    EXPECT_EQ(FilePreferences(path()).getString("savedstate"),
              QStringLiteral("{\"weapon\":\"amos\"}"));
}

// Caps the size of any file this process writes, as a full disk would; restores on scope exit.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(FilePreferencesTest, AFailedWriteLeavesThePreviousFileAndValuesWhole) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setString("savedstate", QStringLiteral("small")));
    const QByteArray before = readAll(path());
    ASSERT_FALSE(before.isEmpty());

    const QString large(4096, QLatin1Char('x'));
    {
        FileSizeLimit limit(1024);
        LogCapture log;
        EXPECT_FALSE(store.setString("savedstate", large));
        EXPECT_FALSE(store.setStringList("items", {large}));
        EXPECT_TRUE(log.contains("cannot write"));
        EXPECT_FALSE(log.contains(large.left(100).toStdString()));  // values stay out of the log
    }
    EXPECT_EQ(readAll(path()), before);
    EXPECT_EQ(store.getString("savedstate"), QStringLiteral("small"));
    EXPECT_FALSE(store.getStringList("items"));
    // No temporary file is left next to it.
    EXPECT_EQ(QDir(dir.filePath("config")).entryList(QDir::Files),
              QStringList({"preferences.json"}));
    EXPECT_EQ(FilePreferences(path()).getString("savedstate"), QStringLiteral("small"));

    ASSERT_TRUE(store.setString("savedstate", large));  // and works again once there is room
    EXPECT_EQ(FilePreferences(path()).getString("savedstate"), large);
}

TEST_F(FilePreferencesTest, AFolderThatCannotBeMadeFailsTheWrite) {
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    FilePreferences store(dir.filePath("blocker/sub/preferences.json"));
    EXPECT_FALSE(store.setInt("theme", 3));
    EXPECT_FALSE(store.getInt("theme"));
}

TEST(MemoryPreferencesTest, FailingWritesChangeNothing) {
    MemoryPreferences store;
    ASSERT_TRUE(store.setString("uid", QStringLiteral("1")));
    store.failWrites = true;
    EXPECT_FALSE(store.setString("uid", QStringLiteral("2")));
    EXPECT_FALSE(store.setInt("n", 1));
    EXPECT_FALSE(store.remove("uid"));
    EXPECT_EQ(store.getString("uid"), QStringLiteral("1"));
    EXPECT_EQ(store.keys(), QStringList({"uid"}));
    EXPECT_EQ(store.writeCount, 1);
}

TEST(PreferencesAccessTest, TheInstalledStoreIsTheOneEveryoneGets) {
    auto memory = std::make_shared<MemoryPreferences>();
    auto previous = setPreferences(memory);
    preferences().setString("uid", QStringLiteral("800000001"));
    EXPECT_EQ(memory->getString("uid"), QStringLiteral("800000001"));
    EXPECT_EQ(setPreferences(previous), memory);
}

}  // namespace
