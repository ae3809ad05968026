// The preferences stores: typed values, persistence across instances, atomic writes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <functional>

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTimer>

#include "app/platform/file_preferences.h"
#include "app/platform/memory_preferences.h"
#include "app/platform/save_status.h"
#include "app/platform/saved_builds_store.h"
#include "lock_file_support.h"
#include "other_copy.h"
#include "permission_test_support.h"
#include "platform_test_support.h"
#include "shell_test_support.h"
#include "store_kinds.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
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

TEST_P(PreferencesContract, AListUpdateSeesTheStoredValueAndMayWriteNothing) {
    auto store = make();
    std::vector<std::pair<std::optional<QStringList>, bool>> seen;
    const auto append = [&](const QString& item) {
        return [&seen, item](const std::optional<QStringList>& stored,
                             bool present) -> std::optional<QStringList> {
            seen.emplace_back(stored, present);
            if (present && !stored) return std::nullopt;
            return stored.value_or(QStringList{}) << item;
        };
    };
    EXPECT_EQ(store->updateStringList("items", append("a")), UpdateResult::written);
    EXPECT_EQ(store->updateStringList("items", append("b")), UpdateResult::written);
    EXPECT_EQ(store->getStringList("items"), QStringList({"a", "b"}));
    ASSERT_TRUE(store->setString("items", QStringLiteral("not a list")));
    EXPECT_EQ(store->updateStringList("items", append("c")), UpdateResult::declined);
    EXPECT_EQ(store->getString("items"), QStringLiteral("not a list"));
    const decltype(seen) expected{
        {std::nullopt, false}, {QStringList({"a"}), true}, {std::nullopt, true}};
    EXPECT_EQ(seen, expected);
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

// A file as a write would leave its mark on it: its stamp, its inode and what it holds.
struct FileOnDisk {
    FilePreferences::Stamp stamp;
    ino_t inode = 0;
    QByteArray content;
    friend bool operator==(const FileOnDisk&, const FileOnDisk&) = default;
};

FileOnDisk fileOnDisk(const QString& path) {
    const QFileInfo info(path);
    FilePreferences::Stamp stamp;
    if (info.exists()) {
        stamp = {true, info.size(), info.lastModified(), info.metadataChangeTime()};
    }
    return {stamp, inodeOf(path), readAll(path)};
}

// The preferences file at `path` and its lock as they are on disk.
struct OnDisk {
    FileOnDisk file;
    FileOnDisk lock;
    friend bool operator==(const OnDisk&, const OnDisk&) = default;
};

OnDisk onDisk(const QString& path) {
    return {fileOnDisk(path), fileOnDisk(lockPathOf(path))};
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

TEST_F(FilePreferencesTest, AFailedWriteSaysWhichFileAndWhy) {
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QDir().mkpath(dir.filePath("folder/preferences.json"));
    struct Case {
        const char* name;
        QString path;
        WriteFailureReason reason;
    };
    for (const Case& c :
         {Case{"folder in the file's place", dir.filePath("folder/preferences.json"),
               WriteFailureReason::notAFile},
          Case{"folder that cannot be made", dir.filePath("blocker/sub/preferences.json"),
               WriteFailureReason::folderNotMade}}) {
        SCOPED_TRACE(c.name);
        SaveStatus::instance().reset();
        FilePreferences store(c.path);
        EXPECT_FALSE(store.setInt("theme", 3));
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->file, c.path);
        EXPECT_EQ(store.lastFailure()->reason, c.reason);
        EXPECT_EQ(SaveStatus::instance().failure(), store.lastFailure());
        EXPECT_EQ(
            store.updateStringList("items", [](const auto&, bool) { return QStringList{"a"}; }),
            UpdateResult::failed);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder/preferences.json")).isDir());

    // A write that fails in the middle says what the system said; the next success clears it.
    SaveStatus::instance().reset();
    FilePreferences store(path());
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(store.setString("savedstate", QString(4096, QLatin1Char('x'))));
    }
    ASSERT_TRUE(store.lastFailure());
    EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::other);
    EXPECT_FALSE(store.lastFailure()->detail.isEmpty());
    EXPECT_TRUE(store.setString("savedstate", QStringLiteral("small")));
    EXPECT_FALSE(store.lastFailure());
    EXPECT_FALSE(SaveStatus::instance().failure());
}

TEST(WriteFailureReasonTest, TheLikeliestCauseIsNamed) {
    const auto facts = [](auto change) {
        WriteFacts f;
        f.fileExists = true;
        f.bytesFree = 1 << 30;
        f.bytesNeeded = 1000;
        change(f);
        return f;
    };
    const struct {
        const char* name;
        WriteFacts facts;
        WriteFailureReason reason;
    } cases[] = {
        {"nothing wrong to see", facts([](WriteFacts&) {}), WriteFailureReason::other},
        {"folder in its place", facts([](WriteFacts& f) {
             f.inPlace = NonFile{NonFile::Kind::folder, {}};
             f.fileReadable = false;
         }),
         WriteFailureReason::notAFile},
        {"no folder", facts([](WriteFacts& f) {
             f.folderExists = false;
             f.folderWritable = false;
             f.fileExists = false;
         }),
         WriteFailureReason::folderNotMade},
        {"file mode 000", facts([](WriteFacts& f) {
             f.fileReadable = false;
             f.fileWritable = false;
         }),
         WriteFailureReason::unreadable},
        {"read-only file", facts([](WriteFacts& f) { f.fileWritable = false; }),
         WriteFailureReason::fileReadOnly},
        {"read-only folder", facts([](WriteFacts& f) { f.folderWritable = false; }),
         WriteFailureReason::folderReadOnly},
        {"full disk", facts([](WriteFacts& f) { f.bytesFree = 1200; }),
         WriteFailureReason::diskFull},
        {"room unknown", facts([](WriteFacts& f) { f.bytesFree = -1; }), WriteFailureReason::other},
        {"unreadable file absent", facts([](WriteFacts& f) {
             f.fileExists = false;
             f.fileReadable = false;
         }),
         WriteFailureReason::other},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyWriteFailure(c.facts), c.reason) << c.name;
}

TEST_F(FilePreferencesTest, AStoreThatCouldNotReadItsFileSaysWhyAndNeverWritesOverIt) {
    QDir().mkpath(dir.filePath("config"));
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    EXPECT_FALSE(FilePreferences(path()).loadProblem()) << "no file is no problem";
    write("{\"theme\": 3}");
    EXPECT_FALSE(FilePreferences(path()).loadProblem());

    write(QByteArray(3 * 1024 * 1024, '\x7f'));  // garbage of any size is kept aside whole
    {
        FilePreferences store(path());
        EXPECT_EQ(store.loadProblem(),
                  LoadProblem({LoadProblem::Kind::keptAside, path(), path() + ".bad"}));
        // Kept aside once: the store's writes replace the damaged file without copying it again.
        ASSERT_TRUE(store.setInt("theme", 4));
        ASSERT_TRUE(store.setInt("theme", 5));
        EXPECT_FALSE(QFileInfo::exists(path() + ".bad.2"));
        EXPECT_EQ(readAll(path() + ".bad").size(), 3 * 1024 * 1024);
    }

    ASSERT_TRUE(QFile::remove(path()));
    QDir().mkpath(path());
    FilePreferences store(path());
    EXPECT_EQ(store.loadProblem(), LoadProblem({LoadProblem::Kind::notAFile, path(), {}}));
    EXPECT_FALSE(store.setInt("theme", 6));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(FilePreferencesTest, AStoreThatStartedWithoutItsFilesValuesTakesThemUpOnceItReadsIt) {
    QDir().mkpath(dir.filePath("config"));
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    EXPECT_TRUE(FilePreferences(path()).holdsFileValues()) << "no file holds no values";
    write("{\"theme\": 3}");
    EXPECT_TRUE(FilePreferences(path()).holdsFileValues());

    // A folder in the file's place, replaced by the file while the store runs.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path()));
    {
        FilePreferences store(path());
        EXPECT_FALSE(store.holdsFileValues());
        EXPECT_FALSE(store.getInt("theme"));
        ASSERT_TRUE(QDir(path()).removeRecursively());
        write("{\"theme\": 4}");
        EXPECT_TRUE(store.holdsFileValues());
        EXPECT_EQ(store.getInt("theme"), 4);
    }

    // A damaged file, kept aside: the store's first write replaces it.
    write("{\"theme\"");
    FilePreferences store(path());
    EXPECT_FALSE(store.holdsFileValues());
    ASSERT_TRUE(store.setInt("theme", 5));
    EXPECT_TRUE(store.holdsFileValues());
}

// A damaged file that could not be copied aside at start is never written over; the first write
// after a copy can be made keeps it, says where, and writes. Every reason is the player's words.
TEST_F(FilePreferencesTest, ADamagedFileIsKeptAsideAtLastBeforeItIsWrittenOver) {
    QDir().mkpath(dir.filePath("config"));
    const QByteArray damaged(8 * 1024, 'x');
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    SaveStatus::instance().reset();
    QSignalSpy kept(&SaveStatus::instance(), &SaveStatus::keptAside);
    std::optional<FilePreferences> store;
    {
        // The copy cannot be made where no file may grow beyond 4 KB.
        FileSizeLimit limit(4 * 1024);
        store.emplace(path());
        EXPECT_EQ(store->loadProblem(), LoadProblem({LoadProblem::Kind::notKeptAside, path(), {}}));
        EXPECT_FALSE(store->setInt("theme", 3));
        ASSERT_TRUE(store->lastFailure());
        EXPECT_EQ(store->lastFailure()->reason, WriteFailureReason::damagedNotKeptAside);
        EXPECT_EQ(readAll(path()), damaged);
        EXPECT_EQ(kept.count(), 0);
    }
    ASSERT_TRUE(store->setInt("theme", 3));
    EXPECT_EQ(readAll(path() + ".bad"), damaged);
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 3);
    ASSERT_EQ(kept.count(), 1);
    EXPECT_EQ(kept[0][0].toString(), path());
    EXPECT_EQ(kept[0][1].toString(), path() + ".bad");
    EXPECT_TRUE(kept[0][2].toBool()) << "the file the store started on";
    EXPECT_EQ(store->loadProblem(),
              LoadProblem({LoadProblem::Kind::keptAside, path(), path() + ".bad"}));

    // Damaged again while the program runs: kept aside again, as damaged since it was read.
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"theme\": ");
    }
    ASSERT_TRUE(store->setInt("theme", 4));
    ASSERT_EQ(kept.count(), 2);
    EXPECT_EQ(kept[1][1].toString(), path() + ".bad.2");
    EXPECT_FALSE(kept[1][2].toBool());
}

TEST_F(FilePreferencesTest, AWriteChangesOnlyItsOwnKeyInTheFileAsItIsNow) {
    FilePreferences first(path());
    FilePreferences second(path());
    ASSERT_TRUE(first.setString("savedstate", QStringLiteral("first")));
    ASSERT_TRUE(second.setInt("theme", 7));
    ASSERT_TRUE(first.setString("savedstate", QStringLiteral("first again")));
    ASSERT_TRUE(second.remove("uid"));
    FilePreferences reopened(path());
    EXPECT_EQ(reopened.getInt("theme"), 7);
    EXPECT_EQ(reopened.getString("savedstate"), QStringLiteral("first again"));
    // Each store answers what the file holds now, whoever wrote it.
    EXPECT_EQ(first.getInt("theme"), 7);
    EXPECT_EQ(second.getString("savedstate"), QStringLiteral("first again"));
}

// Each write of one copy falls within the other's wait for the lock: a wait no busy machine
// exceeds, so that a test fails only when the program does.
constexpr int kCopiesLockWaitMs = 60000;

TEST_F(FilePreferencesTest, TwoCopiesOnOneFileLoseNoSavedBuild) {
    FilePreferences store(path());
    store.setLockWait(kCopiesLockWaitMs);
    ASSERT_TRUE(store.setStringList("items", {QStringLiteral("older")}));
    // Copy B saves a build while this copy runs, then this copy saves one and autosaves.
    OtherCopy copyB({path(), QStringLiteral("save"), QStringLiteral("B"), QStringLiteral("1")});
    ASSERT_EQ(copyB.finish(), 0);
    ASSERT_EQ(saved_builds::save(store, "A-1"), saved_builds::SaveResult::saved);
    ASSERT_TRUE(store.setString("savedstate", QStringLiteral("A-1")));

    const QStringList expected{"older", "B-1", "A-1"};
    EXPECT_EQ(store.getStringList("items"), expected);
    EXPECT_EQ(FilePreferences(path()).getStringList("items"), expected);
    EXPECT_EQ(FilePreferences(path()).getString("savedstate"), QStringLiteral("A-1"));
}

TEST_F(FilePreferencesTest, TwoCopiesSavingAtOnceKeepEveryBuildInOrder) {
    constexpr int kEach = 40;  // both lists together stay under the saved builds' cap
    FilePreferences store(path());
    store.setLockWait(kCopiesLockWaitMs);
    OtherCopy copyB({path(), QStringLiteral("save"), QStringLiteral("B"), QString::number(kEach)});
    ASSERT_TRUE(copyB.waitForLine("saved 1"));
    for (int n = 1; n <= kEach; ++n) {
        ASSERT_EQ(saved_builds::save(store, "A-" + std::to_string(n)),
                  saved_builds::SaveResult::saved);
        ASSERT_TRUE(store.setString("savedstate", QStringLiteral("A-%1").arg(n)));
    }
    ASSERT_EQ(copyB.finish(), 0);

    const QStringList items = *FilePreferences(path()).getStringList("items");
    ASSERT_EQ(items.size(), 2 * kEach);
    for (const char* copy : {"A-", "B-"}) {
        QStringList own;
        for (const QString& item : items) {
            if (item.startsWith(QLatin1String(copy))) own << item;
        }
        QStringList expected;
        for (int n = 1; n <= kEach; ++n) expected << QLatin1String(copy) + QString::number(n);
        EXPECT_EQ(own, expected) << copy;
    }
}

TEST_F(FilePreferencesTest, AnIdleCopyNeverWritesItsOlderBuildOverAnotherCopysBuild) {
    const auto play = [&] { return std::make_unique<OtherCopy>(QStringList{path(), "play"}); };
    const auto changeAndClose = [](OtherCopy& copy, const QByteArray& level) {
        copy.send("level " + level);
        ASSERT_TRUE(copy.waitForLine("level " + level));
        copy.send("close");
        ASSERT_EQ(copy.finish(), 0);
    };
    // A first start stores a build of level 90.
    {
        auto first = play();
        ASSERT_TRUE(first->waitForLine("restored 80"));
        changeAndClose(*first, "90");
    }
    ASSERT_EQ(storedLevel(path()), 90);

    auto copyB = play();
    ASSERT_TRUE(copyB->waitForLine("restored 90"));
    // Changed behind B's back; B, left idle, writes nothing over it.
    {
        FilePreferences store(path());
        store.setLockWait(kCopiesLockWaitMs);
        QString record = *store.getString("savedstate");
        ASSERT_TRUE(record.contains("\"level\":90"));
        record.replace("\"level\":90", "\"level\":70");
        ASSERT_TRUE(store.setString("savedstate", record));
    }
    copyB->send("tick");
    ASSERT_TRUE(copyB->waitForLine("ticked 1"));
    EXPECT_EQ(storedLevel(path()), 70);

    // A changes its build and closes; then B, idle all along, closes.
    auto copyA = play();
    ASSERT_TRUE(copyA->waitForLine("restored 70"));
    changeAndClose(*copyA, "80");
    copyB->send("tick");
    ASSERT_TRUE(copyB->waitForLine("ticked 2"));
    copyB->send("close");
    ASSERT_EQ(copyB->finish(), 0);

    // The next start shows A's build.
    auto next = play();
    EXPECT_TRUE(next->waitForLine("restored 80"));
    next->send("close");
    EXPECT_EQ(next->finish(), 0);
    EXPECT_EQ(storedLevel(path()), 80);
}

// A copy that restored nothing at its start (no file, no build in it, or one it refused) and is
// left alone writes nothing: not at its ticks, not at its close, whichever copy started first.
TEST_F(FilePreferencesTest, AnIdleCopyThatRestoredNothingNeverWritesOverAnotherCopysBuild) {
    const struct {
        const char* name;
        const char* file;  // nothing: no file at all
        const char* restored;
    } cases[] = {
        {"fresh profile", nullptr, "restored 80"},
        {"no build stored", R"({"theme": 3})", "restored 80"},
        {"a build it refuses", R"({"savedstate": "{broken"})", "restored 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.file) writeFile(path(), c.file);
        const auto play = [&] { return std::make_unique<OtherCopy>(QStringList{path(), "play"}); };
        // The idle copy starts first and ends last.
        auto idle = play();
        ASSERT_TRUE(idle->waitForLine(c.restored));
        auto active = play();
        ASSERT_TRUE(active->waitForLine(c.restored));
        active->send("level 90");
        ASSERT_TRUE(active->waitForLine("level 90"));
        active->send("tick");
        ASSERT_TRUE(active->waitForLine("ticked 1"));
        ASSERT_EQ(storedLevel(path()), 90);
        for (const QByteArray tick : {"1", "2", "3"}) {
            idle->send("tick");
            ASSERT_TRUE(idle->waitForLine("ticked " + tick));
        }
        EXPECT_EQ(storedLevel(path()), 90) << "the idle copy's ticks";
        active->send("close");
        ASSERT_EQ(active->finish(), 0);
        idle->send("close");
        ASSERT_EQ(idle->finish(), 0);
        EXPECT_EQ(storedLevel(path()), 90) << "the idle copy's close";

        auto next = play();
        EXPECT_TRUE(next->waitForLine("restored 90"));
        next->send("close");
        EXPECT_EQ(next->finish(), 0);
    }
}

TEST_F(FilePreferencesTest, DeletingABuildAnotherCopyMovedOrRemovedDeletesItWhereverItStands) {
    using saved_builds::DeleteResult;
    const struct {
        const char* name;
        QStringList otherDeletes;  // index and text of the other copy's card
        std::size_t index;         // this copy's card, showing "c" or "b"
        QString text;
        DeleteResult result;
        QStringList left;
    } cases[] = {
        {"moved back by an older one deleted", {"0", "a"}, 2, "c", DeleteResult::deleted, {"b"}},
        {"deleted by the other copy", {"1", "b"}, 1, "b", DeleteResult::alreadyDeleted, {"a", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilePreferences store(path());
        store.setLockWait(kCopiesLockWaitMs);
        ASSERT_TRUE(store.setStringList("items", {"a", "b", "c"}));
        OtherCopy other(QStringList{path(), "delete"} + c.otherDeletes);
        ASSERT_TRUE(other.waitForLine("deleted"));
        ASSERT_EQ(other.finish(), 0);
        EXPECT_EQ(saved_builds::remove(store, c.index, c.text), c.result);
        EXPECT_EQ(FilePreferences(path()).getStringList("items"), c.left);
    }
}

// Files and folders the user may not read or write are each named for what they are; nothing is
// written over.
TEST_F(FilePreferencesTest, PlacesTheUserMayNotWriteAreNamed) {
    if (!permissionsHoldHere(dir)) return;
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const struct {
        const char* name;
        // Makes the case in a folder holding a preferences file with {"theme": 5}.
        std::function<void(const QString& folder, const QString& file)> make;
        WriteFailureReason reason;
        std::optional<LoadProblem::Kind> problem;
    } cases[] = {
        {"file mode 000",
         [](const QString&, const QString& file) { QFile::setPermissions(file, {}); },
         WriteFailureReason::unreadable, LoadProblem::Kind::unreadable},
        {"read-only file",
         [](const QString&, const QString& file) { QFile::setPermissions(file, QFile::ReadOwner); },
         WriteFailureReason::fileReadOnly, std::nullopt},
        {"read-only folder",
         [](const QString& folder, const QString&) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         },
         WriteFailureReason::folderReadOnly, std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++n));
        const QString file = folder + QStringLiteral("/preferences.json");
        ASSERT_TRUE(FilePreferences(file).setInt("theme", 5));
        c.make(folder, file);
        SaveStatus::instance().reset();
        {
            FilePreferences store(file);
            store.setLockWait(0);
            store.setLockPatience(0);
            EXPECT_EQ(store.loadProblem().has_value(), c.problem.has_value());
            if (c.problem && store.loadProblem()) {
                EXPECT_EQ(store.loadProblem()->kind, *c.problem);
            }
            EXPECT_FALSE(store.setInt("theme", 6));
            EXPECT_FALSE(!store.unsaved().waiting.isEmpty());
            ASSERT_TRUE(store.lastFailure());
            EXPECT_EQ(store.lastFailure()->reason, c.reason);
            EXPECT_EQ(SaveStatus::instance().failure(), store.lastFailure());
        }
        QFile::setPermissions(folder, readWrite);
        QFile::setPermissions(file, readWrite);
        EXPECT_EQ(FilePreferences(file).getInt("theme"), 5);
    }
}

// What failed a write is looked at again without writing: a reason that no longer holds is known
// to be over, whatever it was, the lock's included.
TEST_F(FilePreferencesTest, AFailuresReasonIsAskedAgainWithoutWriting) {
    if (!permissionsHoldHere(dir)) return;
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString lock = lockPathOf(path());
    const QString folder = QFileInfo(path()).absolutePath();
    const QByteArray thisProgram =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<void()> mend;
        WriteFailureReason reason;
    } cases[] = {
        {"read-only file", [&] { QFile::setPermissions(path(), QFile::ReadOwner); },
         [&] { QFile::setPermissions(path(), readWrite); }, WriteFailureReason::fileReadOnly},
        {"read-only folder",
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(folder, readWrite); }, WriteFailureReason::folderReadOnly},
        {"a running copy's lock",
         [&] { makeLockFile(lock, lockOf(QCoreApplication::applicationPid(), thisProgram), 5); },
         [&] { QFile::remove(lock); }, WriteFailureReason::busy},
        {"a lock dated ahead of the clock", [&] { makeLockFile(lock, {}, -3600); },
         [&] { QFile::remove(lock); }, WriteFailureReason::lockAhead},
        {"a lock that cannot be read",
         [&] {
             makeLockFile(lock, {}, 5);
             QFile::setPermissions(lock, {});
         },
         [&] { QFile::remove(lock); }, WriteFailureReason::lockUnreadable},
    };
    ASSERT_TRUE(FilePreferences(path()).setInt("theme", 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStatus::instance().reset();
        FilePreferences store(path());
        store.setLockWait(0);
        c.make();
        EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::failed);
        ASSERT_TRUE(store.lastFailure());
        const WriteFailure failure = *store.lastFailure();
        EXPECT_EQ(failure.reason, c.reason);
        const OnDisk failing = onDisk(path());
        EXPECT_EQ(store.failureNow(failure), failure);
        EXPECT_EQ(onDisk(path()), failing) << "nothing written";
        c.mend();
        const OnDisk mended = onDisk(path());
        EXPECT_EQ(store.failureNow(failure), std::nullopt);
        EXPECT_EQ(onDisk(path()), mended) << "nothing written";
        EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::saved);
    }
    SaveStatus::instance().reset();
}

// A failure holds while any reason of failure stands, not only the one it met: where that one
// is over and another stands, the failure now names the other, as a write would meet it (the
// folder, then the lock, then the file). Nothing is written to find out.
TEST_F(FilePreferencesTest, AFailureHoldsWhileAnyReasonStandsAndNamesTheOneThatDoes) {
    if (!permissionsHoldHere(dir)) return;
    const QByteArray thisProgram =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const auto mode = [](const QString& path, mode_t bits) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), bits), 0);
    };
    // Each case's file is <case>/config/preferences.json, its folder and the case's folder there
    // and writable at first, the file holding {"theme": 0}.
    const struct {
        const char* name;
        std::function<void(const QString& top, const QString& folder, const QString& file)> make;
        WriteFailureReason met;
        std::function<void(const QString& top, const QString& folder, const QString& file)> change;
        WriteFailureReason now;
        std::function<void(const QString& top, const QString& folder, const QString& file)> mend;
    } cases[] = {
        {"a running copy's lock, replaced by one with no id dated ahead of the clock",
         [&](const QString&, const QString&, const QString& file) {
             makeLockFile(lockPathOf(file), lockOf(QCoreApplication::applicationPid(), thisProgram),
                          5);
         },
         WriteFailureReason::busy,
         [&](const QString&, const QString&, const QString& file) {
             ASSERT_TRUE(QFile::remove(lockPathOf(file)));
             makeLockFile(lockPathOf(file), {}, -3600);
         },
         WriteFailureReason::lockAhead,
         [&](const QString&, const QString&, const QString& file) {
             ASSERT_TRUE(QFile::remove(lockPathOf(file)));
         }},
        {"a folder that could not be made, then there read-only",
         [&](const QString& top, const QString& folder, const QString&) {
             ASSERT_TRUE(QDir(folder).removeRecursively());
             mode(top, 0500);
         },
         WriteFailureReason::folderNotMade,
         [&](const QString& top, const QString& folder, const QString&) {
             mode(top, 0700);
             ASSERT_TRUE(QDir().mkdir(folder));
             mode(folder, 0500);
         },
         WriteFailureReason::folderReadOnly,
         [&](const QString&, const QString& folder, const QString&) { mode(folder, 0700); }},
        {"a lock dated ahead of the clock, then gone with the file read-only",
         [&](const QString&, const QString&, const QString& file) {
             makeLockFile(lockPathOf(file), {}, -3600);
         },
         WriteFailureReason::lockAhead,
         [&](const QString&, const QString&, const QString& file) {
             ASSERT_TRUE(QFile::remove(lockPathOf(file)));
             mode(file, 0400);
         },
         WriteFailureReason::fileReadOnly,
         [&](const QString&, const QString&, const QString& file) { mode(file, 0600); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString top = dir.filePath(QStringLiteral("case%1").arg(++n));
        const QString folder = top + QStringLiteral("/config");
        const QString file = folder + QStringLiteral("/preferences.json");
        ASSERT_TRUE(FilePreferences(file).setInt("theme", 0));
        SaveStatus::instance().reset();
        FilePreferences store(file);
        store.setLockWait(0);
        c.make(top, folder, file);
        EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::failed);
        ASSERT_TRUE(store.lastFailure());
        const WriteFailure met = *store.lastFailure();
        EXPECT_EQ(met.reason, c.met);

        c.change(top, folder, file);
        const OnDisk changed = onDisk(file);
        const std::optional<WriteFailure> now = store.failureNow(met);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->reason, c.now);
        EXPECT_EQ(now->file, file);
        EXPECT_EQ(onDisk(file), changed) << "nothing written";
        // A write meets that reason indeed.
        EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::failed);
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->reason, c.now);

        c.mend(top, folder, file);
        EXPECT_EQ(store.failureNow(met), std::nullopt);
        EXPECT_EQ(saved_builds::save(store, "build"), saved_builds::SaveResult::saved);
    }
    SaveStatus::instance().reset();
}

// A start that could not use its file (a folder in its place, a damaged file that could not be
// copied aside, a folder that cannot be searched) writes nothing over it; once the file can be
// read whole its values are taken up and the end of the problem is told, once.
TEST_F(FilePreferencesTest, AStartsProblemWithTheFileEndsOnceTheFileIsReadWhole) {
    if (!permissionsHoldHere(dir)) return;
    const QByteArray good = QJsonDocument(QJsonObject{{"level", 90}}).toJson();
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };
    const auto searchable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const struct {
        const char* name;
        // Makes the case in an empty folder, then mends it with the good file in place.
        std::function<void(const QString& folder, const QString& file)> make;
        std::function<void(const QString& folder, const QString& file)> mend;
        LoadProblem::Kind problem;
        WriteFailureReason reason;
    } cases[] = {
        {"a folder in the file's place",
         [](const QString&, const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); },
         [&](const QString&, const QString& file) {
             ASSERT_TRUE(QDir(file).removeRecursively());
             write(file, good);
         },
         LoadProblem::Kind::notAFile, WriteFailureReason::notAFile},
        {"a damaged file not copied aside",
         [&](const QString&, const QString& file) { write(file, QByteArray(8 * 1024, 'x')); },
         [&](const QString&, const QString& file) { write(file, good); },
         LoadProblem::Kind::notKeptAside, WriteFailureReason::damagedNotKeptAside},
        {"a folder that cannot be searched",
         [&](const QString& folder, const QString& file) {
             write(file, good);
             ASSERT_TRUE(QFile::setPermissions(folder, {}));
         },
         [&](const QString& folder, const QString&) {
             ASSERT_TRUE(QFile::setPermissions(folder, searchable));
         },
         LoadProblem::Kind::unreadable, WriteFailureReason::unreadable},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++n));
        const QString file = folder + QStringLiteral("/preferences.json");
        ASSERT_TRUE(QDir().mkpath(folder));
        c.make(folder, file);
        SaveStatus::instance().reset();
        QSignalSpy ended(&SaveStatus::instance(), &SaveStatus::startProblemEnded);
        std::optional<FilePreferences> store;
        {
            // As a full disk would, so that a damaged file cannot be copied aside.
            FileSizeLimit limit(4 * 1024);
            store.emplace(file);
            store->setLockWait(0);
            ASSERT_TRUE(store->loadProblem());
            EXPECT_EQ(store->loadProblem()->kind, c.problem);
            EXPECT_FALSE(store->holdsFileValues());
            EXPECT_FALSE(store->getInt("level"));
            EXPECT_FALSE(store->setInt("level", 80));
            ASSERT_TRUE(store->lastFailure());
            EXPECT_EQ(store->lastFailure()->reason, c.reason);
        }
        EXPECT_EQ(ended.count(), 0);

        c.mend(folder, file);
        EXPECT_TRUE(store->holdsFileValues());
        EXPECT_EQ(store->getInt("level"), 90);
        EXPECT_EQ(readAll(file), good) << "nothing written over it";
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended[0][0].toString(), file);
        // Its values are the store's now: a write replaces them without keeping a copy.
        ASSERT_TRUE(store->setInt("level", 80));
        EXPECT_EQ(ended.count(), 1) << "told once";
        EXPECT_FALSE(QFileInfo::exists(file + ".bad"));
        EXPECT_EQ(FilePreferences(file).getInt("level"), 80);
    }
}

// Something that is no file, standing where a file belongs, and the words that name it.
struct NonFileCase {
    const char* name;
    // Makes it at `place`; what stands there. A link's target is `place` with ".target".
    std::function<NonFile(const QString& place)> make;
    // How every text names it, "%1" where the link leads.
    const char* named;
};

const NonFileCase kNonFiles[] = {
    {"a folder",
     [](const QString& place) {
         EXPECT_TRUE(QDir().mkpath(place));
         return NonFile{NonFile::Kind::folder, {}};
     },
     "older stands in "},  // "A folder" at the start of a sentence
    {"a link to nothing",
     [](const QString& place) {
         const QString target = place + ".target";
         EXPECT_EQ(
             ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(place).constData()),
             0);
         return NonFile{NonFile::Kind::danglingLink, target};
     },
     "a symbolic link to %1, which does not exist"},
    {"a link that loops",
     [](const QString& place) {
         EXPECT_EQ(
             ::symlink(QFile::encodeName(place).constData(), QFile::encodeName(place).constData()),
             0);
         return NonFile{NonFile::Kind::loopingLink, {}};
     },
     "a symbolic link that loops"},
    {"a link to a device",
     [](const QString& place) {
         EXPECT_EQ(::symlink("/dev/null", QFile::encodeName(place).constData()), 0);
         return NonFile{NonFile::Kind::linkToNonFile, QStringLiteral("/dev/null")};
     },
     "a symbolic link to %1, which is not a file"},
    {"a link to a folder",
     [](const QString& place) {
         const QString target = place + ".target";
         EXPECT_TRUE(QDir().mkpath(target));
         EXPECT_EQ(
             ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(place).constData()),
             0);
         return NonFile{NonFile::Kind::linkToNonFile, target};
     },
     "a symbolic link to %1, which is not a file"},
    {"a fifo",
     [](const QString& place) {
         EXPECT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
         return NonFile{NonFile::Kind::other, {}};
     },
     "omething that is not a file stands in "},  // "Something" at the start of a sentence
};

// What a folder holds, links and all, to see that nothing was made, replaced or followed.
QStringList entriesOf(const QString& folder) {
    QStringList entries;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        entries << entry.fileName() + QLatin1Char(' ') + entry.symLinkTarget() + QLatin1Char(' ') +
                       QString::number(inodeOf(entry.absoluteFilePath()));
    }
    return entries;
}

// Whatever that is no file stands in the file's place is named for what it is, at the start and
// in each write's failure; nothing is read or written through it.
TEST_F(FilePreferencesTest, WhatStandsInTheFilesPlaceIsNamed) {
    int n = 0;
    for (const NonFileCase& c : kNonFiles) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/preferences.json");
        const NonFile inPlace = c.make(file);
        const QString named = QString::fromUtf8(c.named).arg(inPlace.target);
        const QStringList before = entriesOf(folder);
        SaveStatus::instance().reset();
        LogCapture log;  // the start's and the writes' errors
        FilePreferences store(file);
        store.setLockWait(0);
        EXPECT_EQ(store.loadProblem(),
                  (LoadProblem{LoadProblem::Kind::notAFile, file, {}, inPlace}));
        EXPECT_FALSE(store.holdsFileValues());
        const QString atStart = loadProblemText(*store.loadProblem());
        EXPECT_TRUE(atStart.contains(file) && atStart.contains(named)) << atStart.toStdString();

        EXPECT_FALSE(store.setInt("theme", 1));
        EXPECT_FALSE(!store.unsaved().waiting.isEmpty());
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::notAFile);
        EXPECT_EQ(store.lastFailure()->inPlace, inPlace);
        EXPECT_EQ(SaveStatus::instance().failure(), store.lastFailure());
        const QString failure = writeFailureText(*store.lastFailure());
        EXPECT_TRUE(failure.contains(file) && failure.contains(named)) << failure.toStdString();
        for (const QString& text : {atStart, failure}) {
            if (inPlace.kind != NonFile::Kind::folder) {
                EXPECT_FALSE(QString(text).remove(folder).contains(QLatin1String("folder")))
                    << text.toStdString();
            }
        }
        EXPECT_EQ(
            store.updateStringList("items", [](const auto&, bool) { return QStringList{"a"}; }),
            UpdateResult::failed);
        EXPECT_EQ(entriesOf(folder), before);
    }
}

// A link to a file is the file: read, and written through, the link kept.
TEST_F(FilePreferencesTest, ALinkToAFileIsReadAndWrittenThrough) {
    const QString target = dir.filePath("elsewhere/preferences.json");
    ASSERT_TRUE(FilePreferences(target).setInt("theme", 1));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
    ASSERT_TRUE(QFile::link(target, path()));
    FilePreferences store(path());
    EXPECT_FALSE(store.loadProblem());
    EXPECT_EQ(store.getInt("theme"), 1);
    EXPECT_TRUE(store.setInt("theme", 2));
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), target);
    EXPECT_EQ(FilePreferences(target).getInt("theme"), 2);
}

// Whatever stands in the lock's place is told at once, as what it is and where; no copy made it,
// so no copy will let go of it, and nothing is made through a link there.
TEST_F(FilePreferencesTest, WhatStandsInTheLocksPlaceIsNamedAtOnce) {
    int n = 0;
    for (const NonFileCase& c : kNonFiles) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(++n));
        const QString file = folder + QStringLiteral("/preferences.json");
        FilePreferences store(file);
        ASSERT_TRUE(store.setInt("theme", 1));
        const QString lock = lockPathOf(file);
        const NonFile inPlace = c.make(lock);
        const QString named = QString::fromUtf8(c.named).arg(inPlace.target);
        const QStringList before = entriesOf(folder);
        SaveStatus::instance().reset();
        // However long the store may wait.
        store.setLockWait(30 * 1000);
        store.setLockPatience(30 * 1000);
        EXPECT_FALSE(store.setInt("theme", 2));
        EXPECT_FALSE(!store.unsaved().waiting.isEmpty());
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::lockNotAFile);
        EXPECT_EQ(store.lastFailure()->inPlace, inPlace);
        EXPECT_EQ(SaveStatus::instance().failure(), store.lastFailure());
        const QString text = writeFailureText(*store.lastFailure());
        EXPECT_TRUE(text.contains(lock) && text.contains(named)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("another copy"))) << text.toStdString();
        EXPECT_EQ(
            store.updateStringList("items", [](const auto&, bool) { return QStringList{"a"}; }),
            UpdateResult::failed);
        EXPECT_EQ(entriesOf(folder), before);
        EXPECT_EQ(FilePreferences(file).getInt("theme"), 1);
    }
}

// Each thing that may stand in a file's place is told in the player's language, in words of its
// own, wherever it stands; only paths stay as they are.
TEST(NonFileTexts, EachIsToldInThePlayersLanguage) {
    const QString file = QStringLiteral("/config/suldane/preferences.json");
    const QString target = QStringLiteral("/elsewhere/target");
    for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
        shell_test::ScopedLanguage language(locale);
        QStringList told;
        for (int kind = 0; kind <= int(NonFile::Kind::other); ++kind) {
            const NonFile inPlace{NonFile::Kind(kind), target};
            const bool namesTarget = inPlace.kind == NonFile::Kind::danglingLink ||
                                     inPlace.kind == NonFile::Kind::linkToNonFile;
            for (QString text :
                 {writeFailureText(WriteFailure{file, WriteFailureReason::notAFile, {}, inPlace}),
                  writeFailureText(
                      WriteFailure{file, WriteFailureReason::lockNotAFile, {}, inPlace}),
                  loadProblemText(LoadProblem{LoadProblem::Kind::notAFile, file, {}, inPlace})}) {
                SCOPED_TRACE(locale + (" " + text.toStdString()));
                EXPECT_FALSE(told.contains(text)) << "told in words of its own";
                told << text;
                EXPECT_TRUE(text.contains(file));
                EXPECT_EQ(text.contains(target), namesTarget);
                EXPECT_FALSE(text.contains(QLatin1Char('%')));
                if (QLatin1String(locale) == QLatin1String("en_US")) continue;
                text.remove(file + QStringLiteral(".lock")).remove(file).remove(target);
                EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
            }
        }
    }
}

// A copy that holds the lock longer than the store's patience fails the waiting values as busy.
// The store keeps them: they are written at its next try, or with its next write, whichever
// comes first, and only then is saving told to work again.
TEST_F(FilePreferencesTest, ValuesGivenUpAfterThePatienceAreWrittenAtTheNextChance) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 1));
    store.setLockWait(0);
    store.setLockPatience(0);
    SaveStatus::instance().reset();
    QSignalSpy started(&SaveStatus::instance(), &SaveStatus::failingStarted);
    QSignalSpy recovered(&SaveStatus::instance(), &SaveStatus::recovered);
    const auto giveUp = [&](qint64 theme) {
        OtherCopy holder({path(), QStringLiteral("hold")});
        ASSERT_TRUE(holder.waitForLine("locked"));
        EXPECT_FALSE(store.setInt("theme", theme));
        EXPECT_TRUE(waitUntil([&] { return store.unsaved().waiting.isEmpty(); }, 60000));
        ASSERT_TRUE(store.lastFailure());
        EXPECT_EQ(store.lastFailure()->reason, WriteFailureReason::busy);
        EXPECT_EQ(SaveStatus::instance().failure(), store.lastFailure());
        EXPECT_TRUE(SaveStatus::instance().valuesFailing());
        EXPECT_EQ(store.unsaved().failed, QStringList({"theme"}));
        EXPECT_FALSE(store.unsaved().waits("theme"));
        holder.release();
        EXPECT_EQ(holder.finish(), 0);
    };

    giveUp(2);
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 1);
    EXPECT_EQ(recovered.count(), 0);
    EXPECT_TRUE(waitUntil([&] { return FilePreferences(path()).getInt("theme") == 2; }, 60000))
        << "written at the store's next try";
    EXPECT_TRUE(store.unsaved().empty());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(recovered.count(), 1);
    EXPECT_FALSE(SaveStatus::instance().valuesFailing());

    giveUp(3);
    EXPECT_TRUE(store.setString("uid", QStringLiteral("800000001")));
    FilePreferences reopened(path());
    EXPECT_EQ(reopened.getInt("theme"), 3) << "written with the next write";
    EXPECT_EQ(reopened.getString("uid"), QStringLiteral("800000001"));
    EXPECT_TRUE(store.unsaved().empty());
    EXPECT_EQ(recovered.count(), 2);
}

// A value whose write failed and that is replaced before the store tries it again is written as
// the newer value: the store's retry never writes what the player replaced.
TEST_F(FilePreferencesTest, AFailedValueReplacedBeforeItsRetryIsWrittenAsTheNewerOne) {
    const struct {
        const char* name;
        qint64 newer;
        bool newerFails;  // the newer value is set while writes still fail
    } cases[] = {{"replaced while writes fail", 3, true},
                 {"replaced by the value the file holds", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilePreferences store(path());
        ASSERT_TRUE(store.setInt("theme", 1));
        const QString lock = lockPathOf(path());
        ASSERT_TRUE(QDir().mkpath(lock));
        EXPECT_FALSE(store.setInt("theme", 2));
        ASSERT_EQ(store.unsaved().failed, QStringList({"theme"}));
        if (!c.newerFails) {
            ASSERT_TRUE(QDir().rmdir(lock));
        }
        EXPECT_EQ(store.setInt("theme", c.newer), !c.newerFails);
        if (c.newerFails) {
            ASSERT_TRUE(QDir().rmdir(lock));
        }
        EXPECT_TRUE(waitUntil([&] { return store.unsaved().empty(); }, 60000))
            << "written at the store's next try";
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), c.newer);
        // Nothing older comes after it.
        store.writeUnsaved();
        EXPECT_EQ(FilePreferences(path()).getInt("theme"), c.newer);
    }
}

// The reason a failed value is not written is the one that holds now: once what failed it is
// mended while another copy holds the lock, it waits for that lock, and is written once it is
// let go.
TEST_F(FilePreferencesTest, AFailedValuesReasonIsTheOneThatHoldsNow) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 1));
    QSignalSpy told(&store, &Preferences::unsavedChanged);
    const QString lock = lockPathOf(path());
    ASSERT_TRUE(QDir().mkpath(lock));
    EXPECT_FALSE(store.setInt("theme", 2));
    ASSERT_TRUE(store.unsaved().failure);
    EXPECT_EQ(store.unsaved().failure->reason, WriteFailureReason::lockNotAFile);
    EXPECT_EQ(told.count(), 1);

    ASSERT_TRUE(QDir().rmdir(lock));
    OtherCopy holder({path(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForLine("locked"));
    EXPECT_TRUE(waitUntil([&] { return store.unsaved().waits("theme"); }, 60000))
        << "the store's next try finds the lock held";
    EXPECT_FALSE(store.unsaved().failure);
    EXPECT_EQ(told.count(), 2);
    holder.release();
    EXPECT_EQ(holder.finish(), 0);
    EXPECT_TRUE(waitUntil([&] { return store.unsaved().empty(); }, 60000));
    EXPECT_EQ(told.count(), 3);
    EXPECT_EQ(FilePreferences(path()).getInt("theme"), 2);
}

// A list update is the player's own action, which tells of its own failure: it leaves no value
// unsaved, so the window's lasting failure is not told, and a later write that works does not
// say that saving works again.
TEST_F(FilePreferencesTest, AnActionsOwnFailureLeavesNoValueUnsaved) {
    FilePreferences store(path());
    ASSERT_TRUE(store.setInt("theme", 1));
    SaveStatus::instance().reset();
    QSignalSpy started(&SaveStatus::instance(), &SaveStatus::failingStarted);
    QSignalSpy recovered(&SaveStatus::instance(), &SaveStatus::recovered);
    {
        FileSizeLimit full(16);
        EXPECT_EQ(
            store.updateStringList("items", [](const auto&, bool) { return QStringList{"a"}; }),
            UpdateResult::failed);
    }
    ASSERT_TRUE(SaveStatus::instance().failure());
    EXPECT_FALSE(SaveStatus::instance().valuesFailing());
    EXPECT_TRUE(store.unsaved().empty());
    EXPECT_TRUE(store.setInt("theme", 2));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(recovered.count(), 0);
    EXPECT_FALSE(FilePreferences(path()).contains("items"));
}

TEST(SaveStatusTest, FailingIsAnnouncedOnceAndSoIsTheRecovery) {
    auto store = std::make_shared<MemoryPreferences>();
    const auto previous = setPreferences(store);
    SaveStatus& status = SaveStatus::instance();
    QSignalSpy started(&status, &SaveStatus::failingStarted);
    QSignalSpy recovered(&status, &SaveStatus::recovered);

    ASSERT_TRUE(store->setInt("theme", 1));
    store->failWrites = true;
    EXPECT_FALSE(store->setInt("theme", 2));
    EXPECT_FALSE(store->setString("savedstate", QStringLiteral("x")));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(status.failure(), store->failure);
    EXPECT_EQ(recovered.count(), 0);
    // Once the file changed its state, the failure that goes on may have another reason: the
    // next one is announced anew.
    status.startProblemOver(store->file);
    EXPECT_FALSE(store->setInt("theme", 2));
    EXPECT_FALSE(store->setInt("theme", 2));
    EXPECT_EQ(started.count(), 2);

    store->failWrites = false;
    ASSERT_TRUE(store->setInt("theme", 3));
    ASSERT_TRUE(store->setInt("theme", 4));
    ASSERT_EQ(recovered.count(), 1);
    EXPECT_FALSE(status.failure());

    // A new store starts with a clean slate.
    store->failWrites = true;
    EXPECT_FALSE(store->setInt("theme", 5));
    setPreferences(previous);
    EXPECT_FALSE(status.failure());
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
