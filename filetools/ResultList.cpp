// The finders' result lists.
#include "filetools/ResultList.h"

#include <algorithm>
#include <iterator>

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

constexpr qsizetype kBlock = 10000;
constexpr qsizetype kSortBlock = 32768;
constexpr int kClearBlock = 512;

} // namespace

static void sortBlock(PathSorter::Keyed& block)
{
    std::stable_sort(block.begin(), block.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

PathSorter::~PathSorter()
{
    for (auto& f : sorting_)
        if (f.valid())
            f.wait();
}

void PathSorter::add(const QString& folder, const QStringList& names)
{
    for (const QString& n : names) {
        QString path = folder + n;
        QString key = folded(path);
        block_.emplace_back(std::move(key), std::move(path));
    }
    count_ += names.size();
    if (qsizetype(block_.size()) >= kSortBlock) {
        sorting_.push_back(std::async(std::launch::async, [block = std::move(block_)]() mutable {
            sortBlock(block);
            return std::move(block);
        }));
        block_ = {};
    }
}

QStringList PathSorter::sorted()
{
    Keyed all = std::move(block_);
    block_ = {};
    sortBlock(all);
    // Earlier blocks come first where keys are equal: the order added.
    for (auto it = sorting_.rbegin(); it != sorting_.rend(); ++it) {
        Keyed earlier = it->get();
        Keyed merged;
        merged.reserve(earlier.size() + all.size());
        std::merge(std::make_move_iterator(earlier.begin()), std::make_move_iterator(earlier.end()),
                   std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()), std::back_inserter(merged),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
        all = std::move(merged);
    }
    sorting_.clear();
    count_ = 0;
    QStringList out;
    out.reserve(qsizetype(all.size()));
    for (auto& k : all)
        out.append(std::move(k.second));
    return out;
}

void fillResultList(ui::ListBox* list, const QStringList& items)
{
    list->setUpdatesEnabled(false);
    // Not setItems: it would turn repainting back on after the first block.
    list->Clear();
    list->insertItems(0, items.mid(0, kBlock));
    for (qsizetype at = kBlock; at < items.size(); at += kBlock) {
        ui::DoEvents();
        list->insertItems(list->ListCount(), items.mid(at, kBlock));
    }
    list->setUpdatesEnabled(true);
}

void clearResultList(ui::ListBox* list)
{
    if (list->ListCount() > kBlock) {
        const bool enabled = list->isEnabled();
        list->setUpdatesEnabled(false);
        list->setEnabled(false);
        // Small blocks: the model takes a block's rows out one at a time from its start, moving
        // the rest of the block each time.
        while (list->ListCount() > kClearBlock) {
            list->model()->removeRows(list->ListCount() - kClearBlock, kClearBlock);
            ui::DoEventsWhenDue();
        }
        list->setEnabled(enabled);
        list->Clear();
        list->setUpdatesEnabled(true);
        return;
    }
    list->Clear();
}

} // namespace filetools
