#pragma once
// The duplicate finder's record of the files it met: files of the same name, without regard
// to case, form a group. Groups stand in the order in which each group's second file was met;
// within a group the file met last comes first. One hash lookup per file.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace filetools {

class DuplicateTable {
public:
    void clear();
    // Records a file met by the scan; true when it joined or formed a group.
    bool add(const QString& path, const QString& name);
    qint64 fileCount() const { return files_; }
    qint64 dupCount() const { return dups_; }
    // The grouped paths, as the result list shows them.
    QStringList list() const;

private:
    struct Name {
        QString firstPath;
        int group = -1;
    };
    QHash<QString, Name> names_;
    std::vector<QStringList> groups_;   // each in the order met
    qint64 files_ = 0;
    qint64 dups_ = 0;
};

} // namespace filetools
