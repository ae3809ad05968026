// The loads that must finish before the first screen: the character catalog, the weapon catalog
// and the buff registry, in that order.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Each start-up load on its own; never throws. Nothing when it read everything, else one line
// saying what failed, so the program can start anyway and tell the user what is missing.
std::optional<QString> loadCharacterCatalog();
std::optional<QString> loadWeaponCatalog();
std::optional<QString> loadBuffRegistry();

// Runs the three start-up loads in order; never throws. Returns one line per load that failed.
QStringList runStartupLoads();

// Lets background work of the catalogs run on the next turns of the Qt event loop.
void installEventLoopTaskPoster();

// The text shown when start-up loads failed: what happened and what still works, in the current
// language.
QString startupProblemText(const QStringList& failures);
