// Start-up of the desktop program.
#include <QApplication>
#include <QMainWindow>

#include "platform/resource_asset_store.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    util::setAssetStore(std::make_shared<ResourceAssetStore>());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Suldane Damage Calculator & Visualizer"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
