// Grouping the files of the duplicate finder.
#include "filetools/DuplicateTable.h"

#include <algorithm>

#include "filetools/DriveWalk.h"

namespace filetools {

// Groups file names as a scan delivers them, folder by folder. add() looks up each name in upper
// case and opens a group only at the second meeting; list() then flattens the groups into rows.
void DuplicateTable::clear()
{
    found_ = {};
    names_.clear();
    groups_.clear();
    files_ = 0;
    dups_ = 0;
}

void DuplicateTable::add(const QString& folder, const QStringList& names)
{
    // Room left under the limit: with 200000 files recorded, a folder of five adds just its first.
    const qsizetype n = std::min(names.size(), qsizetype(kFinderMaxFiles - files_));
    if (n <= 0)
        return;
    const quint32 at = found_.add(folder, n < names.size() ? names.first(n) : names);
    for (quint32 i = 0; i < quint32(n); ++i) {
        ++files_;
        const File file{at, i};
        Name& n = names_[names[i].toUpper()];
        if (n.group == kUnmet) {
            n.first = file;
            n.group = -1;
            continue;
        }
        if (n.group < 0) {
            n.group = int(groups_.size());
            groups_.push_back({n.first});
            // Counts the group's first file belatedly; three files of one name thus bring dups_ to
            // 2, then 3, matching the rows list() reserves.
            ++dups_;
        }
        groups_[size_t(n.group)].push_back(file);
        ++dups_;
    }
}

PathListing DuplicateTable::list() const
{
    std::vector<PathListing::Row> rows;
    rows.reserve(size_t(dups_));
    for (const auto& g : groups_)
        for (auto it = g.crbegin(); it != g.crend(); ++it)
            rows.push_back({0, *it});
    return PathListing({found_}, std::move(rows));
}

} // namespace filetools
