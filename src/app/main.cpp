// Start-up of the desktop program.
//
// Hidden option for documentation and checks: `--screenshot <file.png>` starts the program
// offscreen at 1400x900 (`--width <pixels>` sets another width), saves the main window as a PNG
// once it has been painted, and exits.
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>

#include "app/platform/resource_asset_store.h"
#include "app/startup.h"

namespace {

// The value after option `name`, or an empty text.
QString optionValue(int argc, char* argv[], const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String(name))
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
}

// Saves the window once it has been painted, and ends the program.
void saveScreenshotAndQuit(QWidget* window, const QString& path) {
    whenFirstPainted(window, [window, path] {
        const bool saved = window->grab().save(path, "PNG");
        if (!saved) qWarning("could not write the screenshot to %s", qPrintable(path));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    const QString screenshot = optionValue(argc, argv, "--screenshot");
    if (!screenshot.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());

    const int width = optionValue(argc, argv, "--width").toInt();
    const QSize size =
        screenshot.isEmpty() ? QSize(1280, 800) : QSize(width > 0 ? width : 1400, 900);
    // The offscreen pointer rests inside the window and would show a hover; park it outside.
    if (!screenshot.isEmpty()) QCursor::setPos(size.width() * 2, size.height() * 2);
    std::unique_ptr<QWidget> window = startApplication(size);
    if (!screenshot.isEmpty()) saveScreenshotAndQuit(window.get(), screenshot);
    return app.exec();
}
