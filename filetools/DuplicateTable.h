#pragma once
// The duplicate finder's record of the files it met: files of the same name, without regard
// to case, form a group. Groups stand in the order in which each group's second file was met;
// within a group the file met last comes first. One hash lookup per file; paths are kept by
// folder and joined only when shown.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "filetools/FoundPaths.h"

namespace filetools {

class DuplicateTable {
public:
    void clear();
    // Records the files of one folder met by the scan; once kFinderMaxFiles files are
    // recorded, the files met later are not.
    void add(const QString& folder, const QStringList& names);
    qint64 fileCount() const { return files_; }
    qint64 dupCount() const { return dups_; }
    // The grouped paths, as the result list shows them.
    PathListing list() const;

private:
    using File = FolderNames::File;
    static constexpr int kUnmet = -2;
    struct Name {
        File first{};
        int group = kUnmet;   // -1: met once
    };
    FolderNames found_;
    QHash<QString, Name> names_;
    std::vector<std::vector<File>> groups_;   // each in the order met
    qint64 files_ = 0;
    qint64 dups_ = 0;
};

} // namespace filetools
