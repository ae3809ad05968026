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

TEST(ImageComponent, AWholePictureKeepsItsShapeInAnyBoxOrIsNotDrawn) {
    // The splash art is 640 x 360; boxes taller and wider than that shape.
    CoverImage splash(ui::getImageSource(QStringLiteral("images/characters/10000037_splash.png")));
    ASSERT_EQ(splash.pixmap().size(), QSize(640, 360));
    struct Case {
        QSize box;
        int smallest;
        QRect shown;
    };
    const Case cases[] = {
        {{300, 600}, 0, {0, 215, 300, 169}},  // tall: as wide as the box, centred
        {{800, 200}, 0, {222, 0, 356, 200}},  // wide: as high as the box, centred
        {{640, 360}, 0, {0, 0, 640, 360}},    // its own shape: the whole box
        {{300, 600}, 200, {}},                // less than the least height: nothing
    };
    for (const Case& c : cases) {
        splash.resize(c.box);
        splash.setWhole(true, c.smallest);
        EXPECT_EQ(splash.pictureRect(), c.shown) << c.box.width() << "x" << c.box.height();
    }
    // Covering, the default, fills the box and cuts what overflows.
    splash.setWhole(false);
    splash.resize(300, 600);
    EXPECT_EQ(splash.pictureRect(), QRect(0, 0, 300, 600));
}
