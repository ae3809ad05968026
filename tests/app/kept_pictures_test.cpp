// Pictures kept for painting again stay few: the recent-pixmap store keeps the latest up to its
// capacity, and the wiki tiles' shapes and icons are kept per size and colour within it.
#include <gtest/gtest.h>

#include <QPainterPath>

#include "app/pages/wiki_tile.h"
#include "app/widgets/recent_pixmaps.h"
#include "core/characters/character_manager.h"
#include "shell_test_support.h"

namespace {

QPixmap filled(const QColor& colour) {
    QPixmap pixmap(4, 4);
    pixmap.fill(colour);
    return pixmap;
}

}  // namespace

// The one used longest ago goes when a new one comes to a full store; a hit makes no drawing.
TEST(RecentPixmaps, KeepsTheLatestUsedUpToItsCapacity) {
    RecentPixmaps kept(3);
    int made = 0;
    const auto get = [&kept, &made](const char* key) {
        return kept.get(QString::fromLatin1(key), [&made] {
            ++made;
            return filled(Qt::red);
        });
    };
    get("a");
    get("b");
    get("c");
    EXPECT_EQ(made, 3);
    get("a");  // a is now the latest, b the oldest
    EXPECT_EQ(made, 3);
    get("d");  // b goes
    EXPECT_EQ(made, 4);
    EXPECT_EQ(kept.size(), 3u);
    get("a");
    get("c");
    get("d");
    EXPECT_EQ(made, 4);
    get("b");  // drawn again; a, used longest ago now, goes
    EXPECT_EQ(made, 5);
    get("a");
    EXPECT_EQ(made, 6);
    EXPECT_EQ(kept.size(), 3u);
}

// A store with no room draws every time and keeps nothing.
TEST(RecentPixmaps, WithNoRoomKeepsNothing) {
    RecentPixmaps kept(0);
    int made = 0;
    for (int i = 0; i < 3; ++i) {
        kept.get(QStringLiteral("a"), [&made] {
            ++made;
            return filled(Qt::red);
        });
    }
    EXPECT_EQ(made, 3);
    EXPECT_EQ(kept.size(), 0u);
}

// A shape asked for in another colour is filled in that colour, not the one kept for the size.
TEST(WikiTilePictures, AFilledShapeIsKeptPerColour) {
    QPainterPath square;
    square.addRect(0, 0, 8, 8);
    const QSize size(8, 8);
    const QString kind = QStringLiteral("test-square");
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue), QColor(0, 128, 0)}) {
        SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString());
        const QImage image = wiki_tile_pictures::filledShape(kind, size, square, colour).toImage();
        EXPECT_EQ(image.pixelColor(4, 4), colour);
    }
    EXPECT_EQ(
        wiki_tile_pictures::filledShape(kind, size, square, Qt::red).toImage().pixelColor(4, 4),
        QColor(Qt::red));
}

// A tile resized through many sizes, as a window dragged wider and narrower does, keeps the
// pictures of a few sizes only.
TEST(WikiTilePictures, ATileResizedThroughManySizesKeepsAFewPictures) {
    shell_test::ensureCatalogs();
    WikiTile tile(CharacterManager::getCharacter("10000037"));
    tile.setName(QStringLiteral("Ganyu"));
    for (int side = 40; side <= 160; side += 3) {
        tile.resize(side, side);
        (void)tile.grab();
    }
    EXPECT_GE(wiki_tile_pictures::keptShapes(), 2u);
    EXPECT_LE(wiki_tile_pictures::keptShapes(), wiki_tile_pictures::kKeptShapes);
    EXPECT_GE(wiki_tile_pictures::keptIcons(), 2u);
    EXPECT_LE(wiki_tile_pictures::keptIcons(), wiki_tile_pictures::kKeptIcons);
}
