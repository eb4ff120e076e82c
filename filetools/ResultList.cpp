// Find Image(s)' results.
#include "filetools/ResultList.h"

#include <algorithm>
#include <iterator>

namespace filetools {

namespace {

char16_t foldedChar(char16_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// The order of the paths folded to one case, as the list compares, a character at a time with
// nothing allocated; only text beyond the basic plane is folded whole.
bool foldedLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i].isSurrogate() || pb[i].isSurrogate())
            return a.toCaseFolded() < b.toCaseFolded();
        const char16_t x = foldedChar(pa[i].unicode()), y = foldedChar(pb[i].unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void sortBlock(QStringList& block) { std::stable_sort(block.begin(), block.end(), foldedLess); }

constexpr qsizetype kSortBlock = 32768;

} // namespace

PathSorter::~PathSorter()
{
    for (auto& f : sorting_)
        if (f.valid())
            f.wait();
}

void PathSorter::add(const QString& folder, const QStringList& names)
{
    if (block_.isEmpty())
        block_.reserve(kSortBlock + names.size());
    for (const QString& n : names)
        block_.append(folder + n);
    count_ += names.size();
    if (block_.size() >= kSortBlock) {
        sorting_.push_back(std::async(std::launch::async, [block = std::move(block_)]() mutable {
            sortBlock(block);
            return std::move(block);
        }));
        block_ = {};
    }
}

QStringList PathSorter::sorted()
{
    std::vector<Block> blocks;
    blocks.reserve(sorting_.size() + 1);
    for (auto& f : sorting_)
        blocks.push_back(f.get());
    sortBlock(block_);
    blocks.push_back(std::move(block_));
    block_ = {};
    sorting_.clear();
    count_ = 0;
    if (blocks.size() == 1)
        return std::move(blocks.front());
    // One merge of every block at once; where paths are equal the earlier block's comes first.
    qsizetype total = 0;
    for (const Block& b : blocks)
        total += b.size();
    QStringList out;
    out.reserve(total);
    std::vector<qsizetype> at(blocks.size(), 0);
    for (qsizetype k = 0; k < total; ++k) {
        std::size_t best = blocks.size();
        for (std::size_t j = 0; j < blocks.size(); ++j) {
            if (at[j] == blocks[j].size())
                continue;
            if (best == blocks.size() || foldedLess(blocks[j][at[j]], blocks[best][at[best]]))
                best = j;
        }
        out.append(std::move(blocks[best][at[best]++]));
    }
    return out;
}

} // namespace filetools
