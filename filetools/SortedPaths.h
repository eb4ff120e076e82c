#pragma once
// The finders' matches as a sorted list box orders them: whole paths in alphabetical order
// without regard to case, equal ones in the order found. Safe on a worker thread.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace filetools {

QStringList sortedPaths(const std::vector<std::pair<QString, QStringList>>& found);

} // namespace filetools
