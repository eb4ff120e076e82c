// Sorting the finders' matches.
#include "filetools/SortedPaths.h"

#include <algorithm>

namespace filetools {

QStringList sortedPaths(const std::vector<std::pair<QString, QStringList>>& found)
{
    // Folded once per path, then compared as plain text: the same order as comparing without
    // regard to case, at a fraction of the cost.
    std::vector<std::pair<QString, QString>> keyed;
    for (const auto& [folder, names] : found)
        for (const QString& n : names) {
            QString path = folder + n;
            keyed.emplace_back(path.toCaseFolded(), std::move(path));
        }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    out.reserve(qsizetype(keyed.size()));
    for (auto& k : keyed)
        out.append(std::move(k.second));
    return out;
}

} // namespace filetools
