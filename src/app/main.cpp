// Start-up of the desktop program.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "platform/resource_asset_store.h"
#include "startup_loads.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());
    installEventLoopTaskPoster();
    const QStringList failures = runStartupLoads();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Suldane Damage Calculator & Visualizer"));
    window.resize(1280, 800);
    window.show();
    if (!failures.isEmpty()) {
        // Shown once the window is up, so a data problem never looks like a blank start.
        QTimer::singleShot(0, &window, [&window, failures] {
            QMessageBox::warning(&window, window.windowTitle(), startupProblemText(failures));
        });
    }
    return app.exec();
}
