#pragma once
// Find Image(s)' results: matches kept as they come and ordered as a sorted list box orders
// them.
#include <QString>
#include <QStringList>
#include <future>
#include <vector>

#include "filetools/FoundPaths.h"

namespace filetools {

// Whole paths in alphabetical order without regard to case, equal ones in the order added.
// add() runs while the walk goes on and every full block is sorted on a worker meanwhile, so
// that sorted() (which may itself run on a worker) has little left but merging. Paths are
// kept by folder and compared as they stand, with no joined or folded copy of each. Only the
// first kFinderMaxFiles paths added are kept.
class PathSorter {
public:
    PathSorter() = default;
    PathSorter(PathSorter&&) = default;
    PathSorter& operator=(PathSorter&&) = default;
    ~PathSorter();
    void add(const QString& folder, const QStringList& names);
    qsizetype size() const { return count_; }
    PathListing sorted();

private:
    struct Block {
        FolderNames found;
        std::vector<FolderNames::File> order;
    };
    Block block_;
    std::vector<std::future<Block>> sorting_;   // the full blocks, in the order added
    qsizetype count_ = 0;
};

} // namespace filetools
