// Pictures kept for painting again stay few: the recent-pixmap store keeps the latest up to its
// capacity, and the wiki tiles' shapes and icons are kept per size and colour within it.
#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainterPath>
#include <algorithm>
#include <vector>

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

// A paint device that keeps a copy of every pixmap drawn on it and draws nothing else, so that a
// test can tell which pictures a widget painted with and whether anyone else still holds them.
class PixmapRecorder : public QPaintDevice {
  public:
    explicit PixmapRecorder(const QSize& size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    // The pixmaps drawn since the last take, which forgets them.
    std::vector<QPixmap> take() { return std::exchange(engine_.drawn, {}); }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap& pixmap, const QRectF&) override {
            drawn.push_back(pixmap);
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<QPixmap> drawn;
    };
    QSize size_;
    mutable Engine engine_;
};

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

// A picture the store lets go of is held by it no longer; one it keeps is the very same picture.
TEST(RecentPixmaps, LetsGoOfWhatItDropsAndHandsOutWhatItKeeps) {
    RecentPixmaps kept(1);
    const QPixmap first = kept.get(QStringLiteral("a"), [] { return filled(Qt::red); });
    EXPECT_FALSE(first.isDetached()) << "kept, so shared with the store";
    EXPECT_EQ(kept.get(QStringLiteral("a"), [] { return filled(Qt::blue); }).cacheKey(),
              first.cacheKey());
    const QPixmap second = kept.get(QStringLiteral("b"), [] { return filled(Qt::blue); });
    EXPECT_TRUE(first.isDetached()) << "dropped, so held only here";
    EXPECT_FALSE(second.isDetached());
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
// pictures of the sizes it shows now: painting again at the same size draws none anew, and the
// pictures of the first sizes are let go by the tile and the kept pictures alike.
TEST(WikiTilePictures, ATileResizedThroughManySizesKeepsOnlyThePicturesOfItsLatestSizes) {
    shell_test::ensureCatalogs();
    WikiTile tile(CharacterManager::getCharacter("10000037"));
    tile.setName(QStringLiteral("Ganyu"));
    const auto paint = [&tile](int side) {
        tile.resize(side, side);
        PixmapRecorder recorder(tile.size());
        tile.render(&recorder);
        return recorder.take();
    };
    std::vector<QPixmap> first = paint(40);
    // The card, the two discs and the two icons at least.
    ASSERT_GE(first.size(), 5u);
    for (int side = 43; side <= 160; side += 3) paint(side);

    // Painting again at the size shown uses the very pictures it painted with just before.
    const std::vector<QPixmap> latest = paint(160);
    const std::vector<QPixmap> again = paint(160);
    ASSERT_EQ(again.size(), latest.size());
    for (std::size_t i = 0; i < latest.size(); ++i) {
        EXPECT_EQ(again[i].cacheKey(), latest[i].cacheKey()) << "picture " << i;
    }
    // The card's picture of the first size (its largest) went out of the kept shapes long ago:
    // nothing but this test holds it any longer.
    const auto card =
        std::max_element(first.begin(), first.end(),
                         [](const auto& a, const auto& b) { return a.width() < b.width(); });
    const QPixmap firstCard = *card;
    first.clear();
    EXPECT_EQ(firstCard.size(), QSize(32, 32));
    EXPECT_TRUE(firstCard.isDetached()) << "the first size's card is still held";
}
