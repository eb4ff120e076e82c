#pragma once
// Stand-ins for main-window commands whose windows are not built yet. Each records its
// call (for tests) and writes one line to the log; none blocks or changes state.
#include <QString>
#include <QStringList>

// Names of the stand-in commands run since the last clear ("mnuAbout", ...).
QStringList& pendingCommandLog();

