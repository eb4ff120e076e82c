// List operations of the slide show editor.
#include "editor/SlideList.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/MainModule.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/SlideItemReader.h"

namespace slidelist {

namespace {

int lastIndex() { return SlideListLast; }

// An implicit treap: positions are counts of the left subtree, so taking out and putting
// back at a position are O(log n) each.
class PositionTree {
public:
    explicit PositionTree(int n) : left_(n, -1), right_(n, -1), size_(n, 1), prio_(n)
    {
        std::mt19937 gen(12345);
        for (auto& p : prio_)
            p = gen();
        // Built in order with a stack (a Cartesian tree on the priorities).
        std::vector<int> stack;
        for (int i = 0; i < n; ++i) {
            int last = -1;
            while (!stack.empty() && prio_[stack.back()] < prio_[i]) {
                last = stack.back();
                stack.pop_back();
            }
            left_[i] = last;
            if (!stack.empty())
                right_[stack.back()] = i;
            stack.push_back(i);
        }
        root_ = stack.empty() ? -1 : stack.front();
        fixSizes(root_);
    }

    // Takes out the node at position pos and puts it back at position to (counted in the
    // list without it).
    void move(int pos, int to)
    {
        int a, b, c, mid;
        split(root_, pos, a, b);
        split(b, 1, mid, c);
        root_ = merge(a, c);
        split(root_, to, a, c);
        root_ = merge(merge(a, mid), c);
    }

    QList<int> order() const
    {
        QList<int> out;
        out.reserve(int(size_.size()));
        std::vector<int> stack;
        int t = root_;
        while (t >= 0 || !stack.empty()) {
            while (t >= 0) {
                stack.push_back(t);
                t = left_[t];
            }
            t = stack.back();
            stack.pop_back();
            out.append(t);
            t = right_[t];
        }
        return out;
    }

private:
    int sz(int t) const { return t < 0 ? 0 : size_[t]; }
    void update(int t) { size_[t] = 1 + sz(left_[t]) + sz(right_[t]); }
    int fixSizes(int t)
    {
        // Post-order without recursion (the tree may be deep in the worst case).
        if (t < 0)
            return 0;
        std::vector<std::pair<int, bool>> stack{{t, false}};
        while (!stack.empty()) {
            auto [node, done] = stack.back();
            stack.pop_back();
            if (done) {
                update(node);
                continue;
            }
            stack.push_back({node, true});
            if (left_[node] >= 0)
                stack.push_back({left_[node], false});
            if (right_[node] >= 0)
                stack.push_back({right_[node], false});
        }
        return size_[t];
    }
    // First k nodes into a, the rest into b.
    void split(int t, int k, int& a, int& b)
    {
        if (t < 0) {
            a = b = -1;
            return;
        }
        if (sz(left_[t]) < k) {
            split(right_[t], k - sz(left_[t]) - 1, right_[t], b);
            a = t;
        } else {
            split(left_[t], k, a, left_[t]);
            b = t;
        }
        update(t);
    }
    int merge(int a, int b)
    {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        if (prio_[a] > prio_[b]) {
            right_[a] = merge(right_[a], b);
            update(a);
            return a;
        }
        left_[b] = merge(a, left_[b]);
        update(b);
        return b;
    }

    std::vector<int> left_, right_, size_;
    std::vector<unsigned> prio_;
    int root_ = -1;
};

} // namespace

void insertDescriptions(int at, int k, int n)
{
    if (k <= 0 || at < 0)
        return;
    const int last = lastIndex();
    // Move the tail down by k, from the end, dropping what falls past the array.
    for (int i = std::min(n - 1, last - k); i >= at; --i)
        gSlideDescription[i + k] = std::move(gSlideDescription[i]);
    for (int i = at; i < at + k && i <= last; ++i)
        gSlideDescription[i].clear();
}

void removeDescriptions(const QList<int>& rows, int n)
{
    if (rows.isEmpty())
        return;
    const int last = lastIndex();
    n = std::min(n, last + 1);
    int write = rows.first();
    int r = 0;
    for (int i = rows.first(); i < n; ++i) {
        if (r < rows.size() && rows[r] == i) {
            ++r;
            continue;
        }
        if (write != i)
            gSlideDescription[write] = std::move(gSlideDescription[i]);
        ++write;
    }
    for (int i = write; i < n; ++i)
        gSlideDescription[i].clear();
}

void reverseDescriptions(int n)
{
    n = std::min(n, lastIndex() + 1);
    std::reverse(gSlideDescription.begin(), gSlideDescription.begin() + n);
}

void permuteDescriptions(const QList<int>& order)
{
    const int n = std::min(int(order.size()), lastIndex() + 1);
    std::vector<QString> old(gSlideDescription.begin(), gSlideDescription.begin() + n);
    for (int j = 0; j < n; ++j)
        gSlideDescription[j] = order[j] < n ? std::move(old[order[j]]) : QString();
}

QList<int> shuffleOrder(int n, const std::function<float()>& random)
{
    if (n < 3) {
        QList<int> id;
        for (int i = 0; i < n; ++i)
            id.append(i);
        return id;
    }
    PositionTree tree(n);
    for (int i = 0; i < n; ++i) {
        const float u = random();
        // Int((count after the removal - 2) * u), in the single precision of the random value.
        const int r = int(std::floor(float(n - 3) * u));
        tree.move(i, std::clamp(r, 0, n - 1));
    }
    return tree.order();
}

QString countCaption(int n)
{
    if (n == 0)
        return QStringLiteral("Zero slides (images) total...");
    if (n == 1)
        return QStringLiteral("One slide (image) total...");
    return platform::Format(n, QStringLiteral("###,##0")) + QStringLiteral(" slides (images) total...");
}

QString folderPart(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'\\');
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString namePart(const QString& path) { return path.mid(path.lastIndexOf(u'\\') + 1); }

QStringList keptEntries(const QStringList& entries, const QString& showFolder)
{
    const QString folder = platform::withBackslash(showFolder);
    // Many slides share few folders: each is listed once.
    const platform::LookupCache folders;
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString& entry : entries) {
        const QString path = SlideEntryPath(entry, folder);
        if (path.isEmpty()) {
            kept.append(entry);
            continue;
        }
        const bool relative = !entry.contains(u':') && !entry.startsWith(u'\\') && !entry.startsWith(u'/');
        kept.append(relative && path.startsWith(folder) ? path.mid(folder.size()) : path);
    }
    return kept;
}

} // namespace slidelist
