#pragma once
// Paths found by a walk, kept as the walk handed them over: each folder once with the names
// found in it, and a path joined only when it is asked for. A drive's worth of joined copies
// is tens of megabytes of fresh memory, which a session's first search pays for page by page.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace filetools {

class FolderNames {
public:
    struct File {
        quint32 folder;
        quint32 name;   // within the folder's names
    };
    // Adds a folder (ending in "\") with the names found in it; returns the folder's number.
    quint32 add(const QString& folder, const QStringList& names);
    QStringView folder(File f) const { return folders_[f.folder]; }
    QStringView name(File f) const { return names_[f.folder][f.name]; }
    QString path(File f) const { return folders_[f.folder] + names_[f.folder][f.name]; }

private:
    std::vector<QString> folders_;
    std::vector<QStringList> names_;
};

// Found paths in the order a result list shows them. Copies share what they list, and it
// stays as it is whatever becomes of the tables it was made from.
class PathListing {
public:
    struct Row {
        quint32 table;
        FolderNames::File file;
    };
    PathListing() = default;
    PathListing(std::vector<FolderNames> tables, std::vector<Row> rows);
    qsizetype size() const { return rows_ ? qsizetype(rows_->size()) : 0; }
    QString at(qsizetype i) const;
    QStringList toList() const;

private:
    std::shared_ptr<const std::vector<FolderNames>> tables_;
    std::shared_ptr<const std::vector<Row>> rows_;
};

} // namespace filetools
