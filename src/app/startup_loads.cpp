#include "startup_loads.h"

#include <QCoreApplication>
#include <QTimer>

#include "calculator/buff.h"
#include "characters/character_manager.h"
#include "logging.h"
#include "util/deferred.h"
#include "weapons/weapon_manager.h"

QStringList runStartupLoads() {
    QStringList failures;
    CharacterManager::init();
    if (const auto& error = CharacterManager::initError()) {
        failures << QStringLiteral("Characters: ") + QString::fromStdString(*error);
    }
    WeaponManager::init();
    if (const auto& error = WeaponManager::initError()) {
        failures << QStringLiteral("Weapons: ") + QString::fromStdString(*error);
    }
    try {
        BuffPool::init();
    } catch (const std::exception& error) {
        // The registry lets its failure pass to the caller; the program still starts without
        // the buffs that were not read.
        logging::logger().error(std::string("load buffs exception: ") + error.what());
        failures << QStringLiteral("Buffs: ") + QString::fromUtf8(error.what());
    }
    return failures;
}

void installEventLoopTaskPoster() {
    util::setTaskPoster([](util::Task task) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
    });
}

QString startupProblemText(const QStringList& failures) {
    return QStringLiteral(
               "Some game data could not be loaded, so some characters, weapons or buffs may be "
               "missing:\n\n") +
           failures.join(QLatin1Char('\n'));
}
