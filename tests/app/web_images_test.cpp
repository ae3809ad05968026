// Web pictures: one loader on the platform HTTP client, with a deadline, a size limit and a
// pixel limit, and a placeholder that stays where a picture does not arrive.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include "app/widgets/image_component.h"
#include "app/widgets/web_picture.h"
#include "community_test_support.h"

namespace {

// Checks how pictures from the web are decoded and loaded, and that a refused one ends in a failed
// state with no pixmap. The decoding test hands bytes straight to decodeWebImage, some from a
// fixture file and some from a PNG assembled here chunk by chunk. The loading test points a
// CoverImage and a WebPicture at the same address on the local server and waits for both. Its
// limits are set globally, so they have to be in place before the two widgets are created.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(SULDANE_SOURCE_DIR "/tests/fixtures/server/media/") +
               QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The CRC-32 that PNG chunks end with.
quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast keeps a byte such as 0x89 from being sign-extended to 0xFFFFFF89 where char is
        // signed.
        crc ^= quint8(byte);
        // Works from the lowest bit up. 0 - (crc & 1) is all ones when that bit is set and zero
        // otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that claims `width` x `height` pixels but carries almost no data, as a hostile server
// might send to make a decoder allocate gigabytes.
QByteArray claimedPng(quint32 width, quint32 height) {
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray out;
        const quint32 size = quint32(data.size());
        // PNG numbers are stored high byte first. The length counts the data alone, not the type
        // or the checksum: 13 bytes of data give 0, 0, 0, 13.
        out.append(char(size >> 24))
            .append(char(size >> 16))
            .append(char(size >> 8))
            .append(char(size));
        QByteArray body = QByteArray(type, 4) + data;
        out.append(body);
        // The checksum covers the type and the data but not the length, which is why those two are
        // joined first.
        const quint32 crc = crc32Of(body);
        out.append(char(crc >> 24))
            .append(char(crc >> 16))
            .append(char(crc >> 8))
            .append(char(crc));
        return out;
    };
    QByteArray header;
    // 40000 is 0x9C40, so it is written as the bytes 00 00 9C 40.
    for (quint32 v : {width, height}) {
        header.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    }
    // Eight bits per channel, colour with alpha, then the standard compression and filter methods
    // and no interlacing. With the two sizes this makes the 13 bytes an IHDR must have.
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray::fromHex("789c030000000001")) + chunk("IEND", {});
}

TEST(WebImageDecoding, ReadsPicturesAndRefusesTooManyPixelsBeforeDecoding) {
    const QByteArray cover = fixture("cover-1.png");
    // Without this, a missing fixture would reach the decoder as empty bytes and look like a
    // decoding failure.
    ASSERT_FALSE(cover.isEmpty());
    const struct {
        const char* name;
        QByteArray bytes;
        // Held in 64 bits. The usual limit is 4096 * 4096 = 16,777,216 pixels, while the claimed
        // picture has 40000 * 40000 = 1,600,000,000.
        qint64 maxPixels;
        bool shown;
        const char* why;
    } cases[] = {
        {"a cover", cover, 4096LL * 4096, true, ""},
        {"a cover over a tiny limit", cover, 10, false, "too large"},
        {"40000 x 40000 claimed", claimedPng(40000, 40000), 4096LL * 4096, false, "too large"},
        {"not a picture", QByteArray("<html>nope</html>"), 4096LL * 4096, false, "not a picture"},
        {"nothing", QByteArray(), 4096LL * 4096, false, "not a picture"},
    };
    for (const auto& c : cases) {
        QString error;
        const QImage image = decodeWebImage(c.bytes, c.maxPixels, &error);
        EXPECT_EQ(!image.isNull(), c.shown) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << c.name << ": " << error.toStdString();
    }
}

struct WebImageLoading : ::testing::Test {
    community_test::Services services;

    QUrl media(const char* name) const {
        return QUrl(services.base() + QStringLiteral("/media/") + QLatin1String(name));
    }
};

TEST_F(WebImageLoading, SlowOversizedMissingAndLocalPicturesLeaveThePlaceholder) {
    using devserver::Failure;
    using devserver::Route;
    // Each case is one address loaded by two views; mediaRequests is the number expected from each
    // view, not from both.
    struct Case {
        const char* name;
        QString address;
        std::optional<Failure> failure;
        WebImageLimits limits;
        WebPictureState state;
        int mediaRequests;
    };
    // The slow reply takes 3000 ms against a deadline of 300, and the size case allows only 100
    // bytes. Cases with empty braces for the limits use the defaults of WebImageLimits.
    const std::vector<Case> cases{
        {"a cover", media("cover-2.png").toString(), {}, {}, WebPictureState::loaded, 1},
        {"slower than the deadline",
         media("cover-2.png").toString(),
         Failure::slow(std::chrono::milliseconds(3000)),
         {300, 5 << 20, 4096LL * 4096},
         WebPictureState::failed,
         1},
        {"larger than the size limit",
         media("cover-2.png").toString(),
         {},
         {10000, 100, 4096LL * 4096},
         WebPictureState::failed,
         1},
        {"a missing file",
         media("no-such-cover.png").toString(),
         {},
         {},
         WebPictureState::failed,
         1},
        {"a page, not a picture",
         media("watch.html").toString(),
         {},
         {},
         WebPictureState::failed,
         1},
        {"a local file",
         QStringLiteral("file:///etc/hostname"),
         {},
         {},
         WebPictureState::failed,
         0},
    };
    for (const Case& c : cases) {
        services.server.clearRequests();
        services.server.clearFailures();
        if (c.failure) services.server.setFailure(Route::Media, *c.failure);
        // The limits outlive the case, so every case sets its own, and the last one leaves the
        // defaults behind.
        setWebImageLimits(c.limits);
        // The cover view and the whole-picture view share the loader.
        CoverImage cover(ImageSource{util::ImageSourceKind::network, c.address});
        WebPicture picture{QUrl(c.address)};
        ASSERT_TRUE(waitUntil([&] {
            return cover.state() != WebPictureState::loading &&
                   picture.state() != WebPictureState::loading;
        })) << c.name;
        EXPECT_EQ(cover.state(), c.state) << c.name;
        EXPECT_EQ(picture.state(), c.state) << c.name;
        EXPECT_EQ(cover.pixmap().isNull(), c.state != WebPictureState::loaded) << c.name;
        // Both views send their own request, so a web address gives 2 * 1 = 2. The local file
        // gives 0, which shows that it failed without asking the server.
        EXPECT_EQ(int(services.server.requests(Route::Media).size()), 2 * c.mediaRequests)
            << c.name;
    }
}

}  // namespace
