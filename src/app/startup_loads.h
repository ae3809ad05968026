// The loads that must finish before the first screen: the character catalog, the weapon catalog
// and the buff registry, in that order.
#pragma once

#include <QString>
#include <QStringList>

// Runs the three start-up loads; never throws. Returns one line per load that failed, so the
// program can start anyway and tell the user what is missing.
QStringList runStartupLoads();

// Lets background work of the catalogs run on the next turns of the Qt event loop.
void installEventLoopTaskPoster();

// The text shown when start-up loads failed: what happened and what still works.
QString startupProblemText(const QStringList& failures);
