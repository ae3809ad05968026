// The program's style and pixmap cache: controls look as Fusion's settled paint did when Qt's
// pixmap cache held their parts, and ever new palettes (character switches, the theme's glide)
// leave no memory behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPixmapCache>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "app/theme/app_style.h"

namespace {

// Room enough for everything the tests draw: the settled paint Fusion gave before the program
// turned the cache off.
constexpr int kRoomyCacheKilobytes = 10240;

// Sets Qt's pixmap cache limit for the scope and puts the previous one back.
class CacheLimit {
  public:
    explicit CacheLimit(int kilobytes) : before_(QPixmapCache::cacheLimit()) {
        QPixmapCache::setCacheLimit(kilobytes);
    }
    ~CacheLimit() { QPixmapCache::setCacheLimit(before_); }
    CacheLimit(const CacheLimit&) = delete;
    CacheLimit& operator=(const CacheLimit&) = delete;

  private:
    int before_;
};

// Bytes malloc has handed out and not been given back, in KiB.
double heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0;
}

// A palette in the program's light theme colours with the primary colour of `hue`.
QPalette themedPalette(int hue) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF8, 0xFC));
    palette.setColor(QPalette::Highlight, QColor::fromHsv(hue % 360, 250, 230));
    palette.setColor(QPalette::Button, QColor::fromHsv((hue + 180) % 360, 20, 250));
    return palette;
}

// What `make` shows drawn by `style`: the second paint, once anything the style keeps is kept.
QImage settledPaint(const std::function<QWidget*()>& make, QStyle* style) {
    const std::unique_ptr<QWidget> widget(make());
    widget->setStyle(style);
    widget->setPalette(themedPalette(200));
    (void)widget->grab();
    return widget->grab().toImage();
}

// What `make` shows on its first paint under the program's style and cache limit.
QImage programFirstPaint(const std::function<QWidget*()>& make) {
    const CacheLimit limit(kPixmapCacheKilobytes);
    AppStyle style;
    const std::unique_ptr<QWidget> widget(make());
    widget->setStyle(&style);
    widget->setPalette(themedPalette(200));
    return widget->grab().toImage();
}

QImage fusionSettledPaint(const std::function<QWidget*()>& make) {
    const CacheLimit limit(kRoomyCacheKilobytes);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return settledPaint(make, fusion.get());
}

struct SliderCase {
    Qt::Orientation orientation;
    QSlider::TickPosition ticks;
    bool enabled;
    int value;
};

}  // namespace

// Without the pixmap cache, Fusion's sliders drew their tick marks in the highlight's colour on
// every paint, where they had settled on grey: the program's style keeps the grey.
TEST(AppStyle, SlidersWithoutTheCacheLookAsFusionsSettledPaint) {
    const SliderCase cases[] = {
        {Qt::Horizontal, QSlider::TicksBelow, true, 3},
        {Qt::Horizontal, QSlider::TicksBelow, false, 0},
        {Qt::Horizontal, QSlider::TicksAbove, true, 10},
        {Qt::Horizontal, QSlider::TicksBothSides, true, 5},
        {Qt::Horizontal, QSlider::NoTicks, true, 7},
        {Qt::Vertical, QSlider::TicksLeft, true, 2},
        {Qt::Vertical, QSlider::TicksRight, false, 9},
        {Qt::Vertical, QSlider::TicksBothSides, true, 10},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", ticks " << c.ticks
                                        << ", enabled " << c.enabled << ", value " << c.value);
        const auto make = [&c]() -> QWidget* {
            auto* slider = new QSlider(c.orientation);
            slider->setRange(0, 10);
            slider->setTickPosition(c.ticks);
            slider->setValue(c.value);
            slider->setEnabled(c.enabled);
            slider->resize(c.orientation == Qt::Horizontal ? QSize(240, 40) : QSize(40, 240));
            return slider;
        };
        EXPECT_EQ(programFirstPaint(make), fusionSettledPaint(make));
    }
}

// The other controls the program shows are Fusion's, pixel for pixel, without the cache.
TEST(AppStyle, OtherControlsWithoutTheCacheLookAsFusionsSettledPaint) {
    const std::pair<const char*, std::function<QWidget*()>> controls[] = {
        {"button",
         [] {
             auto* button = new QPushButton(QStringLiteral("Apply"));
             button->resize(100, 30);
             return button;
         }},
        {"drop-down",
         [] {
             auto* box = new QComboBox;
             box->addItems({QStringLiteral("One"), QStringLiteral("Two")});
             box->resize(140, 30);
             return box;
         }},
        {"check box",
         [] {
             auto* box = new QCheckBox(QStringLiteral("On"));
             box->setChecked(true);
             box->resize(80, 30);
             return box;
         }},
    };
    for (const auto& [name, make] : controls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(programFirstPaint(make), fusionSettledPaint(make));
    }
}

// Every character switch, and every step of the theme's glide, sets a palette new to Qt, and
// Fusion keys the pixmaps it keeps by it. Under the program's style and pixmap cache limit, the
// controls repainted under a thousand new palettes leave no memory behind.
TEST(AppStyle, ControlsRepaintedUnderNewPalettesLeaveNoMemoryBehind) {
    const CacheLimit limit(kPixmapCacheKilobytes);
    AppStyle style;
    QWidget panel;
    panel.setStyle(&style);
    auto* column = new QVBoxLayout(&panel);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksBelow);
    auto* box = new QComboBox;
    box->addItem(QStringLiteral("One"));
    for (QWidget* control :
         std::initializer_list<QWidget*>{slider, box, new QPushButton(QStringLiteral("Apply")),
                                         new QCheckBox(QStringLiteral("On"))}) {
        control->setStyle(&style);
        column->addWidget(control);
    }
    panel.resize(300, 200);
    const auto repaintUnderNewPalette = [&panel](int step) {
        panel.setPalette(themedPalette(step));
        (void)panel.grab();
    };
    for (int step = 0; step < 50; ++step) repaintUnderNewPalette(step);
    const double before = heapInUseKiB();
    for (int step = 50; step < 1050; ++step) repaintUnderNewPalette(step);
    EXPECT_LT(heapInUseKiB() - before, 256.0);
}
