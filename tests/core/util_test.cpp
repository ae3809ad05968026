/*
 * Tests reading assets through an exchangeable store, telling web image addresses from asset
 * paths, and turning a locale's language into a code. loadLibJsonString takes no store argument
 * and reads the installed one, so its test installs an in-memory store through a guard whose
 * destructor puts the former one back, also after a failed assertion. The folder store needs no
 * installing and is read directly.
 */
#include "core/util/util.h"

#include <gtest/gtest.h>

#include "core/util/asset_store.h"

namespace {
// Installs a store for one test and puts the previous one back afterwards.
struct ScopedStore {
    std::shared_ptr<util::AssetStore> previous;
    // setAssetStore returns the store it replaces, so one call both installs the new store and
    // yields the one to restore.
    explicit ScopedStore(std::shared_ptr<util::AssetStore> store)
        : previous(util::setAssetStore(std::move(store))) {}
    ~ScopedStore() { util::setAssetStore(previous); }
};
}  // namespace

TEST(LoadLibJsonString, ReadsTheInstalledStoreAndFailsForMissingFiles) {
    auto store = std::make_shared<util::MemoryAssetStore>();
    store->put("assets/bufflist.json", "{\"data\":[]}");
    ScopedStore scoped(store);
    EXPECT_EQ(util::loadLibJsonString("assets/bufflist.json"), "{\"data\":[]}");
    try {
        util::loadLibJsonString("assets/missing.json");
        FAIL() << "a missing asset must fail";
    } catch (const util::AssetNotFound& e) {
        EXPECT_EQ(e.path(), "assets/missing.json");
    }
}

TEST(FolderAssetStore, ReadsTheSourceTreeAndNeverLeavesIt) {
    util::FolderAssetStore store(SULDANE_SOURCE_DIR);
    std::optional<std::string> list = store.read("assets/weaponlist.json");
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->starts_with("{\"data\":["));
    EXPECT_FALSE(store.read("assets/none.json").has_value());
    // A path that climbs out of the folder and an absolute path both read as no value, just like a
    // file that does not exist.
    EXPECT_FALSE(store.read("../main/assets/weaponlist.json").has_value());
    EXPECT_FALSE(store.read("/etc/hostname").has_value());
}

TEST(ImageSourceKind, OnlyLowerCaseWebSchemesAreAddresses) {
    struct Case {
        const char* path;
        util::ImageSourceKind kind;
    };
    const Case cases[] = {
        {"http://example.com/a.png", util::ImageSourceKind::network},
        {"https://example.com/a.png", util::ImageSourceKind::network},
        {"HTTP://example.com/a.png", util::ImageSourceKind::asset},
        {"Https://example.com/a.png", util::ImageSourceKind::asset},
        {"images/diy.png", util::ImageSourceKind::asset},
        {"", util::ImageSourceKind::asset},
    };
    for (const Case& c : cases) EXPECT_EQ(util::imageSourceKind(c.path), c.kind) << c.path;
}

TEST(GetLanguageCode, EmptyWithoutLocaleAndModernisesRetiredCodes) {
    EXPECT_EQ(util::getLanguageCode(std::nullopt), "");
    EXPECT_EQ(util::getLanguageCode("zh"), "zh");
    EXPECT_EQ(util::getLanguageCode("ja"), "ja");
    EXPECT_EQ(util::getLanguageCode("iw"), "he");
}
