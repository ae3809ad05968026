#include <gtest/gtest.h>

#include "app/platform/resource_asset_store.h"
#include "app/widgets/image_component.h"

TEST(ResourceAssetStore, ReadsPackagedTextAndRefusesMissingFiles) {
    ResourceAssetStore store;
    std::optional<std::string> list = store.read("assets/characterlist.json");
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->starts_with("{\"data\":["));
    EXPECT_FALSE(store.read("assets/nothing-here.json").has_value());
}

TEST(ImageComponent, PackagedImagesAreDrawnFromResourcesWebImagesAreNot) {
    CoverImage* local = ui::getImageComponent(QStringLiteral("images/characters/10000037.png"));
    EXPECT_EQ(local->source().kind, util::ImageSourceKind::asset);
    EXPECT_FALSE(local->pixmap().isNull());
    delete local;

    ImageSource web = ui::getImageSource(QStringLiteral("https://example.invalid/a.png"));
    EXPECT_EQ(web.kind, util::ImageSourceKind::network);
    EXPECT_TRUE(web.assetPixmap().isNull());
}
