/*
 * Turns each load's way of reporting trouble, a stored init error or a thrown exception, into one
 * optional line of text, so a caller can gather the lines and carry on. It also routes posted
 * tasks onto the Qt event loop and builds the message that lists the gathered lines.
 */
#include "app/startup_loads.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/l10n/localization.h"
#include "core/characters/character_manager.h"
#include "core/logging.h"
#include "core/state/buff.h"
#include "core/util/deferred.h"
#include "core/weapons/weapon_manager.h"

std::optional<QString> loadCharacterCatalog() {
    CharacterManager::init();
    if (const auto& error = CharacterManager::initError()) {
        return QStringLiteral("Characters: ") + QString::fromStdString(*error);
    }
    return std::nullopt;
}

std::optional<QString> loadWeaponCatalog() {
    WeaponManager::init();
    if (const auto& error = WeaponManager::initError()) {
        return QStringLiteral("Weapons: ") + QString::fromStdString(*error);
    }
    return std::nullopt;
}

std::optional<QString> loadBuffRegistry() {
    try {
        BuffPool::init();
    } catch (const std::exception& error) {
        // The registry lets its failure pass to the caller; the program still starts without
        // the buffs that were not read.
        logging::logger().error(std::string("load buffs exception: ") + error.what());
        return QStringLiteral("Buffs: ") + QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

QStringList runStartupLoads() {
    QStringList failures;
    // A failed load does not stop the next one, and the lines keep the order of the loads.
    for (auto load : {loadCharacterCatalog, loadWeaponCatalog, loadBuffRegistry}) {
        if (auto failure = load()) failures << *failure;
    }
    return failures;
}

void installEventLoopTaskPoster() {
    util::setTaskPoster([](util::Task task) {
        // With the application object as context, the task runs in that object's thread on a later
        // turn, not inside the posting call, and is dropped if the object is destroyed first.
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
    });
}

QString startupProblemText(const QStringList& failures) {
    return l10n::t(
               "Some game data could not be loaded, so some characters, weapons or buffs may be "
               "missing:") +
           QStringLiteral("\n\n") + failures.join(QLatin1Char('\n'));
}
