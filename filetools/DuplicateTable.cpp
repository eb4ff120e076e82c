// Grouping the files of the duplicate finder.
#include "filetools/DuplicateTable.h"

namespace filetools {

void DuplicateTable::clear()
{
    folders_ = {};
    names_.clear();
    groups_.clear();
    files_ = 0;
    dups_ = 0;
}

void DuplicateTable::add(const QString& folder, const QStringList& names)
{
    if (names.isEmpty())
        return;
    const auto at = quint32(folders_.paths.size());
    folders_.paths.push_back(folder);
    folders_.names.push_back(names);
    for (quint32 i = 0; i < quint32(names.size()); ++i) {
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
            ++dups_;
        }
        groups_[size_t(n.group)].push_back(file);
        ++dups_;
    }
}

DuplicateTable::Listing DuplicateTable::list() const
{
    auto files = std::make_shared<std::vector<File>>();
    files->reserve(size_t(dups_));
    for (const auto& g : groups_)
        files->insert(files->end(), g.crbegin(), g.crend());
    Listing out;
    out.folders_ = std::make_shared<const Folders>(folders_);
    out.files_ = std::move(files);
    return out;
}

} // namespace filetools
