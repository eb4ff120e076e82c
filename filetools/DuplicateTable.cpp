// Grouping the files of the duplicate finder.
#include "filetools/DuplicateTable.h"

namespace filetools {

void DuplicateTable::clear()
{
    names_.clear();
    groups_.clear();
    files_ = 0;
    dups_ = 0;
}

bool DuplicateTable::add(const QString& path, const QString& name)
{
    ++files_;
    Name& n = names_[name.toUpper()];
    if (n.firstPath.isNull()) {
        n.firstPath = path;
        return false;
    }
    if (n.group < 0) {
        n.group = int(groups_.size());
        groups_.push_back(QStringList{n.firstPath});
        ++dups_;
    }
    groups_[size_t(n.group)].append(path);
    ++dups_;
    return true;
}

QStringList DuplicateTable::list() const
{
    QStringList out;
    out.reserve(qsizetype(dups_));
    for (const QStringList& g : groups_)
        for (auto it = g.crbegin(); it != g.crend(); ++it)
            out.append(*it);
    return out;
}

} // namespace filetools
