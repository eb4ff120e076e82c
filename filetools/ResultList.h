#pragma once
// The finders' result lists: matches kept as they come and ordered as a sorted list box orders
// them, and a long list filled in a few large blocks.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ui {
class ListBox;
}

namespace filetools {

// Whole paths in alphabetical order without regard to case, equal ones in the order added.
// add() runs while the walk goes on (each path folded once, as it comes); sorted() may run on
// a worker thread.
class PathSorter {
public:
    void add(const QString& folder, const QStringList& names);
    qsizetype size() const { return qsizetype(keyed_.size()); }
    QStringList sorted();

private:
    std::vector<std::pair<QString, QString>> keyed_;   // folded path, path
};

// Replaces the list's items by these, in blocks of some ten thousand, letting events run
// between blocks so that a drive's worth of results never stalls the window. The list is not
// repainted until it is whole.
void fillResultList(ui::ListBox* list, const QStringList& items);

} // namespace filetools
