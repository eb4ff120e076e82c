#pragma once
// The duplicate finder's record of the files it met: files of the same name, without regard
// to case, form a group. Groups stand in the order in which each group's second file was met;
// within a group the file met last comes first. One hash lookup per file.
//
// Paths are kept as the walk hands them over, each folder once with the names found in it, and
// joined only when shown: a drive's worth of joined copies is tens of megabytes of fresh memory
// that a session's first search would pay for page by page.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace filetools {

class DuplicateTable {
    struct File {
        quint32 folder;
        quint32 name;   // within the folder's names
    };
    struct Folders {
        std::vector<QString> paths;        // each ends in "\"
        std::vector<QStringList> names;
        QString path(File f) const { return paths[f.folder] + names[f.folder][f.name]; }
    };

public:
    // The grouped paths in the order the result list shows them; it stays as it is when the
    // table is cleared or grows.
    class Listing {
    public:
        qsizetype size() const { return files_ ? qsizetype(files_->size()) : 0; }
        QString at(qsizetype i) const { return folders_->path((*files_)[size_t(i)]); }

    private:
        friend class DuplicateTable;
        std::shared_ptr<const Folders> folders_;
        std::shared_ptr<const std::vector<File>> files_;
    };

    void clear();
    // Records the files of one folder met by the scan.
    void add(const QString& folder, const QStringList& names);
    qint64 fileCount() const { return files_; }
    qint64 dupCount() const { return dups_; }
    Listing list() const;

private:
    static constexpr int kUnmet = -2;
    struct Name {
        File first{};
        int group = kUnmet;   // -1: met once
    };
    Folders folders_;
    QHash<QString, Name> names_;
    std::vector<std::vector<File>> groups_;   // each in the order met
    qint64 files_ = 0;
    qint64 dups_ = 0;
};

} // namespace filetools
