// Found paths kept by folder.
#include "filetools/FoundPaths.h"

namespace filetools {

// Keeps each folder once beside its file names and joins a path only on request, through the
// table, folder and name numbers in a row.
quint32 FolderNames::add(const QString& folder, const QStringList& names)
{
    folders_.push_back(folder);
    names_.push_back(names);
    return quint32(folders_.size() - 1);
}

PathListing::PathListing(std::vector<FolderNames> tables, std::vector<Row> rows)
    : tables_(std::make_shared<const std::vector<FolderNames>>(std::move(tables))),
      rows_(std::make_shared<const std::vector<Row>>(std::move(rows)))
{
}

QString PathListing::at(qsizetype i) const
{
    // `i` must lie between 0 and size() - 1; a default-made listing has no rows to read.
    const Row& r = (*rows_)[size_t(i)];
    return (*tables_)[r.table].path(r.file);
}

QStringList PathListing::toList() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

} // namespace filetools
