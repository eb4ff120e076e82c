// Find Image(s)' results.
#include "filetools/ResultList.h"

#include <algorithm>

#include "filetools/DriveWalk.h"

namespace filetools {

namespace {

char16_t foldedChar(char16_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// A path as its folder and name, read as one text.
struct Joined {
    QStringView folder, name;
    qsizetype size() const { return folder.size() + name.size(); }
    QChar at(qsizetype i) const { return i < folder.size() ? folder[i] : name[i - folder.size()]; }
    QString whole() const { return folder.toString().append(name); }
};

// The order of the paths folded to one case, as the list compares, a character at a time with
// nothing allocated; only text beyond the basic plane is folded whole.
bool foldedLess(const Joined& a, const Joined& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i), cb = b.at(i);
        if (ca.isSurrogate() || cb.isSurrogate())
            return a.whole().toCaseFolded() < b.whole().toCaseFolded();
        const char16_t x = foldedChar(ca.unicode()), y = foldedChar(cb.unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

Joined joined(const FolderNames& t, FolderNames::File f) { return {t.folder(f), t.name(f)}; }

void sortBlock(FolderNames::File* begin, FolderNames::File* end, const FolderNames& t)
{
    std::stable_sort(begin, end, [&t](FolderNames::File a, FolderNames::File b) {
        // Names of one folder need no look at the folder.
        if (a.folder == b.folder)
            return foldedLess({{}, t.name(a)}, {{}, t.name(b)});
        return foldedLess(joined(t, a), joined(t, b));
    });
}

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
    const qsizetype n = std::min(names.size(), qsizetype(kFinderMaxFiles - count_));
    if (n <= 0)
        return;
    if (block_.order.empty())
        block_.order.reserve(size_t(kSortBlock + n));
    const quint32 at = block_.found.add(folder, n < names.size() ? names.first(n) : names);
    for (quint32 i = 0; i < quint32(n); ++i)
        block_.order.push_back({at, i});
    count_ += n;
    if (qsizetype(block_.order.size()) >= kSortBlock) {
        sorting_.push_back(std::async(std::launch::async, [block = std::move(block_)]() mutable {
            sortBlock(block.order.data(), block.order.data() + block.order.size(), block.found);
            return std::move(block);
        }));
        block_ = {};
    }
}

PathListing PathSorter::sorted()
{
    std::vector<Block> blocks;
    blocks.reserve(sorting_.size() + 1);
    for (auto& f : sorting_)
        blocks.push_back(f.get());
    sortBlock(block_.order.data(), block_.order.data() + block_.order.size(), block_.found);
    blocks.push_back(std::move(block_));
    block_ = {};
    sorting_.clear();
    count_ = 0;
    // One merge of every block at once; where paths are equal the earlier block's comes first.
    size_t total = 0;
    for (const Block& b : blocks)
        total += b.order.size();
    std::vector<PathListing::Row> rows;
    rows.reserve(total);
    std::vector<size_t> at(blocks.size(), 0);
    for (size_t k = 0; k < total; ++k) {
        size_t best = blocks.size();
        for (size_t j = 0; j < blocks.size(); ++j) {
            if (at[j] == blocks[j].order.size())
                continue;
            if (best == blocks.size() ||
                foldedLess(joined(blocks[j].found, blocks[j].order[at[j]]), joined(blocks[best].found, blocks[best].order[at[best]])))
                best = j;
        }
        rows.push_back({quint32(best), blocks[best].order[at[best]++]});
    }
    std::vector<FolderNames> tables;
    tables.reserve(blocks.size());
    for (Block& b : blocks)
        tables.push_back(std::move(b.found));
    return PathListing(std::move(tables), std::move(rows));
}

} // namespace filetools
