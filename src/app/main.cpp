// Start-up of the desktop program.
//
// Hidden option for documentation and checks: `--screenshot <file.png>` starts the program
// offscreen at 1400x900 (`--width <pixels>` sets another width), saves the main window as a PNG
// once it has been painted and its panels have settled, and exits; `--character <id>` first
// switches to that character (as the drawer does) and waits for its theme to settle;
// `--language <locale>` ("en", "zh_CN" or "ja") starts in that language without remembering it.
#include <QApplication>
#include <QCursor>
#include <QPointer>

#include "app/application.h"
#include "app/l10n/localization.h"
#include "app/platform/end_signals.h"
#include "app/platform/resource_asset_store.h"
#include "app/startup.h"
#include "core/components/side_panel/side_panel_model.h"
#include "core/program.h"
#include "core/state/build_inputs.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

// The value after option `name`, or an empty text.
QString optionValue(int argc, char* argv[], const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String(name))
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
}

// Saves the window as it stands now, and ends the program.
void saveNowAndQuit(QWidget* window, const QString& path) {
    const bool saved = window->grab().save(path, "PNG");
    if (!saved) qWarning("could not write the screenshot to %s", qPrintable(path));
    QCoreApplication::exit(saved ? 0 : 1);
}

// Saves the window once it has been painted and has settled, and ends the program: the first
// frame still shows panels that fill themselves on the turns after it, and bars gliding to their
// widths; a picture taken while anything moves would differ from run to run.
void saveScreenshotAndQuit(QWidget* window, const QString& path) {
    whenFirstPainted(window, [window, path] {
        whenAnimationsEnd(window, [window, path] { saveNowAndQuit(window, path); });
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    const QString screenshot = optionValue(argc, argv, "--screenshot");
    if (!screenshot.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    // A shutdown or a logout ends the program as a close does, its last change written.
    endOnSignals();
    util::setAssetStore(std::make_shared<ResourceAssetStore>());

    const int width = optionValue(argc, argv, "--width").toInt();
    const QSize size =
        screenshot.isEmpty() ? QSize(1280, 800) : QSize(width > 0 ? width : 1400, 900);
    // The offscreen pointer rests inside the window and would show a hover; park it outside.
    if (!screenshot.isEmpty()) QCursor::setPos(size.width() * 2, size.height() * 2);
    const QString language = optionValue(argc, argv, "--language");
    if (!screenshot.isEmpty() && !language.isEmpty()) {
        // A locale the program has no translation for starts in English, as on such a device.
        const l10n::Locale locale =
            l10n::chooseStartLocale(l10n::Locale::parse(language.toStdString()), std::nullopt);
        if (locale.name() != language.toStdString()) {
            qWarning("no translation for %s, using %s", qPrintable(language),
                     locale.name().c_str());
        }
        l10n::Localization::instance().startIn(locale);
    }
    // A picture is taken at the size asked for, whatever the offscreen screen's size.
    std::unique_ptr<QWidget> window =
        startApplication(size, screenshot.isEmpty() ? WindowFit::screen : WindowFit::exact);
    const std::string character = optionValue(argc, argv, "--character").toStdString();
    if (!screenshot.isEmpty() && !character.empty()) {
        QWidget* shown = window.get();
        whenFirstPainted(shown, [shown, screenshot, character] {
            side_panel::switchCharacter(character, program::state(), variables,
                                        program::inputs().switchTheme);
            // The theme glides to the character's colours first, the bars to their new widths.
            whenAnimationsEnd(shown, [shown, screenshot] { saveNowAndQuit(shown, screenshot); });
        });
    } else if (!screenshot.isEmpty()) {
        saveScreenshotAndQuit(window.get(), screenshot);
    }
    // Ended by a signal, the end goes on until the last change is written, or says why not.
    return finishSignalledEnd(app.exec());
}
