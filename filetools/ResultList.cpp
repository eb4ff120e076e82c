// The finders' result lists.
#include "filetools/ResultList.h"

#include <algorithm>

#include "ui/Core.h"
#include "ui/ListControls.h"

namespace filetools {

namespace {

// Folding as the list compares, with plain ASCII (the usual path) folded by hand: the same
// order at a fraction of the cost.
QString folded(const QString& s)
{
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return s.toCaseFolded();
        *o++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
    }
    return out;
}

constexpr qsizetype kBlock = 20000;

} // namespace

void PathSorter::add(const QString& folder, const QStringList& names)
{
    for (const QString& n : names) {
        QString path = folder + n;
        QString key = folded(path);
        keyed_.emplace_back(std::move(key), std::move(path));
    }
}

QStringList PathSorter::sorted()
{
    std::stable_sort(keyed_.begin(), keyed_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    out.reserve(qsizetype(keyed_.size()));
    for (auto& k : keyed_)
        out.append(std::move(k.second));
    keyed_.clear();
    return out;
}

void fillResultList(ui::ListBox* list, const QStringList& items)
{
    list->setUpdatesEnabled(false);
    list->setItems(items.mid(0, kBlock));
    for (qsizetype at = kBlock; at < items.size(); at += kBlock) {
        ui::DoEvents();
        list->insertItems(list->ListCount(), items.mid(at, kBlock));
    }
    list->setUpdatesEnabled(true);
}

} // namespace filetools
