#pragma once
// Drive, folder and file lists on drive paths, with the toolkit's behaviour:
//   - setting DriveListBox::Drive or DirListBox::Path from code to a new value runs Change at
//     once, before the setter returns, so the lists form a chain (drive -> folder -> files);
//   - DriveListBox::Drive is the item's text, "c: [LABEL]" (a letter not in the drive table
//     raises Error 68; a listed drive that is not ready is selected, and reading it fails
//     later, in the folder list);
//   - DirListBox: the open folder is index -1, its parents -2, -3 .. up to the root,
//     its subfolders 0 .. ListCount-1; List(i) is a full path; a missing folder raises
//     Error 76, a drive that is not ready Error 68; a row the person opens whose folder went
//     is named in the list's own box, and the list then shows what is there;
//   - FileListBox lists the files of Path that match Pattern ("*.bmp;*.jpg", without regard
//     to case), hidden files left out; List(i) is a name; ListIndex apart from Selected(i)
//     in multi-selection lists.
#include <QStringList>

#include "ui/ListControls.h"

namespace ui {

class DriveListBox : public ControlT<QComboBox> {
public:
    explicit DriveListBox(QWidget* parent);
    QString Drive() const;
    void setDrive(const QString& drive);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    QString List(int index) const { return index < 0 || index >= count() ? QString() : itemText(index); }
    void Refresh();

    std::function<void()> Change;

private:
    void fill();
    int lastIndex_ = -1;
};

class DirListBox : public ControlT<QListWidget> {
public:
    explicit DirListBox(QWidget* parent);
    QString Path() const { return path_; }
    void setPath(const QString& path);
    int ListCount() const { return int(subfolders_.size()); }
    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);
    QString List(int index) const;
    void Refresh();

    std::function<void()> Change;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    int depth() const { return int(ancestors_.size()); } // folders from the root to Path
    int rowOf(int index) const { return index + depth(); }
    int indexOfRow(int row) const { return row - depth(); }
    void rebuild();
    void selectRow();
    // Opens the folder of a row the person chose (double-click, Enter).
    void enterRow(int row);
    void showWhatIsLeft();
    QString path_;
    QStringList ancestors_;   // full paths from the root to Path, Path last
    QStringList subfolders_;  // names
    int listIndex_ = -1;
};

class FileListBox : public ListBox {
public:
    // Lists the current folder's files that match the pattern (the design Pattern).
    explicit FileListBox(QWidget* parent, const QString& pattern = QStringLiteral("*.*"));
    QString Path() const { return path_; }
    void setPath(const QString& path);
    QString Pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    QString FileName() const;
    void setFileName(const QString& name);
    void Refresh();

    std::function<void()> PathChange;
    std::function<void()> PatternChange;

private:
    void read();
    QString path_;
    bool read_ = false;   // the items are the files that path_ and pattern_ gave
    QString pattern_ = QStringLiteral("*.*");
};

// A folder path as the lists give it: full, no trailing "\" except at a root ("C:\").
// A bare drive ("c:", or a drive list's "c: [LABEL]") is that drive's current folder.
// Throws Error 68 for a drive that is missing or not ready, Error 76 for a missing folder.
QString resolveListPath(const QString& path);

} // namespace ui
