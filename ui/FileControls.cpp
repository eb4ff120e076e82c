#include "ui/FileControls.h"

#include <QApplication>
#include <QStyle>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/MsgBox.h"

namespace ui {

namespace {
bool hasWildcard(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

QString driveText(const platform::DriveInfo& d)
{
    QString t = QString(d.letter.toLower()) + QLatin1Char(':');
    // Removable media are not read just to show the list.
    if (d.type != platform::DriveType::Removable && !d.label.isEmpty())
        t += QStringLiteral(" [") + d.label + QLatin1Char(']');
    return t;
}
// The current drive, bare: the list opens its current folder.
QString currentDrive() { return QString(platform::Drives::currentDrive()) + QLatin1Char(':'); }
} // namespace

QString resolveListPath(const QString& path)
{
    QString p = platform::Trim(path);
    // A drive list's text ("c: [LABEL]") names the bare drive.
    if (p.size() > 2 && p[1] == QLatin1Char(':') && p.mid(2).trimmed().startsWith(QLatin1Char('[')))
        p = p.left(2);
    if (p.size() < 2 || p[1] != QLatin1Char(':') || !p[0].isLetter())
        p = platform::fullPath(p);
    if (p.size() < 2)
        throw platform::Error(platform::err::PathNotFound, path);
    const QChar letter = p[0].toUpper();
    const auto drive = platform::Drives::find(letter);
    if (!drive || !platform::Drives::isReady(letter))
        throw platform::Error(platform::err::DeviceUnavailable, path);
    if (p.size() == 2) {
        p = platform::Drives::currentDir(letter);
        // A current folder removed since it was made current (a deleted show's folder, say)
        // leaves its drive at the root, which becomes current.
        if (!platform::folderExists(p)) {
            p = QString(letter) + QStringLiteral(":\\");
            platform::ignoreErrors([&] { platform::Drives::setCurrentDir(p); });
        }
    }
    p = platform::fullPath(p);
    while (p.size() > 3 && p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    if (p.size() == 2)
        p += QLatin1Char('\\');
    // Exactly as written: a folder in another letter case is another folder, and one that has
    // gone is not found again in its case twin.
    if (!platform::folderExists(p))
        throw platform::Error(platform::err::PathNotFound, path);
    return p;
}

// ---- Drive list -----------------------------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent) : ControlT<QComboBox>(parent)
{
    setEditable(false);
    fill();
    QObject::connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index == lastIndex_)
            return;
        lastIndex_ = index;
        if (Change)
            fire(Change);
    });
}

void DriveListBox::fill()
{
    const QString keep = currentIndex() >= 0 ? itemText(currentIndex()).left(1) : QString(platform::Drives::currentDrive());
    clear();
    for (const auto& d : platform::Drives::table())
        addItem(driveText(d), QString(d.letter));
    int sel = findData(keep.toUpper());
    if (sel < 0)
        sel = findData(QString(platform::Drives::currentDrive()));
    setCurrentIndex(sel);
    lastIndex_ = sel;
}

void DriveListBox::Refresh() { fill(); }

QString DriveListBox::Drive() const { return currentIndex() < 0 ? QString() : itemText(currentIndex()); }

void DriveListBox::setDrive(const QString& drive)
{
    const QString t = platform::Trim(drive);
    if (t.isEmpty() || !t[0].isLetter())
        throw platform::Error(platform::err::DeviceUnavailable, drive);
    const QString letter = QString(t[0].toUpper());
    int index = findData(letter);
    if (index < 0) {
        fill();
        index = findData(letter);
    }
    if (index < 0)
        throw platform::Error(platform::err::DeviceUnavailable, drive);
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    lastIndex_ = index;
    if (Change)
        Change();
}

// ---- Folder list ----------------------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent) : ControlT<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    try {
        path_ = resolveListPath(currentDrive());
        rebuild();
    } catch (const platform::Error&) {
        // A current drive that is not ready leaves the list empty until a path is set.
    }
}

void DirListBox::setPath(const QString& path)
{
    const QString p = resolveListPath(path);
    const bool changed = p != path_;
    path_ = p;
    rebuild();
    if (changed && Change)
        Change();
}

void DirListBox::rebuild()
{
    ancestors_.clear();
    // "C:\A\B" -> "C:\", "C:\A", "C:\A\B"
    const QString root = path_.left(3);
    ancestors_ << root;
    const QStringList parts = path_.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString acc = root;
    for (const QString& part : parts) {
        acc = acc.endsWith(QLatin1Char('\\')) ? acc + part : acc + QLatin1Char('\\') + part;
        ancestors_ << acc;
    }
    subfolders_.clear();
    try {
        subfolders_ = platform::listFolders(path_, false);
    } catch (const platform::Error&) {
    }
    clear();
    // The style looks the icons up in the icon theme each time: once is enough.
    static const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    static const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int i = 0; i < ancestors_.size(); ++i) {
        const QString name = i == 0 ? ancestors_[0] : ancestors_[i].mid(ancestors_[i].lastIndexOf(QLatin1Char('\\')) + 1);
        auto* it = new QListWidgetItem(open, QString(i * 2, QLatin1Char(' ')) + name);
        addItem(it);
    }
    for (const QString& name : subfolders_)
        addItem(new QListWidgetItem(closed, QString(ancestors_.size() * 2, QLatin1Char(' ')) + name));
    listIndex_ = -1;
    selectRow();
}

void DirListBox::selectRow()
{
    const int row = rowOf(listIndex_);
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
        scrollToItem(item(row));
    }
}

void DirListBox::Refresh() { rebuild(); }

QString DirListBox::List(int index) const
{
    if (index < 0) {
        const int i = depth() + index;
        return i >= 0 && i < depth() ? ancestors_[i] : QString();
    }
    if (index >= subfolders_.size())
        return QString();
    return platform::withBackslash(path_) + subfolders_[index];
}

void DirListBox::setListIndex(int index)
{
    if (index < -depth() || index >= ListCount())
        throw platform::Error(platform::err::InvalidPropertyValue);
    if (index == listIndex_)
        return;
    listIndex_ = index;
    selectRow();
    if (Click)
        Click();
}

void DirListBox::mousePressEvent(QMouseEvent* e)
{
    ControlT<QListWidget>::mousePressEvent(e);
    const int index = indexOfRow(currentRow());
    if (currentRow() >= 0 && index != listIndex_) {
        listIndex_ = index;
        if (Click)
            fire(Click);
    }
}

QItemSelectionModel::SelectionFlags DirListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return singleSelectionCommand(ControlT<QListWidget>::selectionCommand(index, event), index, event);
}

void DirListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    ControlT<QListWidget>::mouseDoubleClickEvent(e);
    if (currentRow() >= 0)
        enterRow(currentRow());
}

void DirListBox::enterRow(int row)
{
    const QString target = List(indexOfRow(row));
    fire([&] {
        QString folder;
        try {
            folder = resolveListPath(target);
        } catch (const platform::Error& e) {
            // The row's folder went outside the program (or its drive is no longer ready): the
            // list says which folder, and shows what is there now.
            MsgBox(QStringLiteral("Unable to open the folder:\r\n\r\n") + target + QStringLiteral("\r\n\r\n") + e.description()
                       + QStringLiteral("..."),
                   kExclamation, QStringLiteral("Corvala"));
            showWhatIsLeft();
            return;
        }
        setPath(folder);
    });
}

void DirListBox::showWhatIsLeft()
{
    // The open folder itself may have gone with the row: the nearest folder above it that is
    // still there becomes the open one, and the host's change follows it.
    for (auto it = ancestors_.crbegin(); it != ancestors_.crend(); ++it) {
        if (!platform::folderExists(*it))
            continue;
        if (*it == path_)
            rebuild();
        else
            setPath(*it);
        return;
    }
    rebuild();
}

void DirListBox::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
        if (!handleKeyPress(e))
            enterRow(currentRow());
        e->accept();
        return;
    }
    const int before = currentRow();
    ControlT<QListWidget>::keyPressEvent(e);
    if (currentRow() != before && currentRow() >= 0) {
        listIndex_ = indexOfRow(currentRow());
        if (Click)
            fire(Click);
    }
}

// ---- File list ------------------------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent, const QString& pattern)
    : ListBox(parent), pattern_(pattern.isEmpty() ? QStringLiteral("*.*") : pattern)
{
    try {
        path_ = resolveListPath(currentDrive());
        read();
    } catch (const platform::Error&) {
    }
}

void FileListBox::read()
{
    QStringList names;
    if (!path_.isEmpty()) {
        try {
            names = platform::listFiles(path_, pattern_, false);
        } catch (const platform::Error&) {
            // A folder that cannot be read shows as far as it got: nothing.
        }
    }
    // A folder read again as it was (a Refresh right after the folder change) keeps its
    // items and loses only its selection, as a new fill would: on 30,000 files new items
    // cost the window more than the read.
    if (read_ && names.size() == count() && names == Items()) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        if (count() > 0)
            scrollToTop();
        return;
    }
    read_ = true;
    Clear();
    // One model change for the whole folder: item by item, 30,000 names stall the window.
    addItems(names);
}

void FileListBox::setPath(const QString& path)
{
    const QString p = resolveListPath(path);
    const bool changed = p != path_;
    path_ = p;
    read();
    if (changed && PathChange)
        PathChange();
}

void FileListBox::setPattern(const QString& pattern)
{
    const bool changed = pattern != pattern_;
    pattern_ = pattern.isEmpty() ? QStringLiteral("*.*") : pattern;
    read();
    if (changed && PatternChange)
        PatternChange();
}

QString FileListBox::FileName() const { return List(ListIndex()); }

void FileListBox::setFileName(const QString& name)
{
    QString rest = name;
    const int slash = rest.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0 || (rest.size() >= 2 && rest[1] == QLatin1Char(':'))) {
        const QString folder = slash >= 0 ? rest.left(slash + 1) : rest.left(2);
        rest = rest.mid(folder.size());
        setPath(folder);
    }
    if (rest.isEmpty())
        return;
    if (hasWildcard(rest)) {
        setPattern(rest);
        return;
    }
    // The name as written first; a name typed in another letter case finds its one row.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int i = 0; i < ListCount(); ++i)
            if (List(i).compare(rest, cs) == 0) {
                setListIndex(i);
                return;
            }
    throw platform::Error(platform::err::FileNotFound, name);
}

void FileListBox::Refresh() { read(); }

} // namespace ui
