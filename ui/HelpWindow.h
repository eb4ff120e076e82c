#pragma once
// The help window: what the system's help program did for the program. It opens a help file
// at a topic by context id (HELP_CONTEXT), at its contents (HELP_CONTENTS) or at its search
// (HELP_PARTIALKEY with an empty key), and closes on HELP_QUIT. A missing file or an unknown
// context id is said plainly in the window.
//
// Help file format (CORVMAIN.HLP, a text file, UTF-8 or Windows-1252):
//
//     #--  a comment line (ignored anywhere)
//     #title Corvala Help              the window's title (optional, once)
//     #contents 10                     the topic that HELP_CONTENTS opens (optional; without
//                                      it the contents are the list of all topics)
//     #topic 10 Welcome to Corvala     starts a topic: context id (an integer) and title
//     #keywords slide show; screen saver
//                                      search words of the current topic, ";"-separated
//     Any other line is text of the current topic. A blank line separates paragraphs.
//     Lines before the first #topic are ignored.
//
// Topic ids are unique; a repeated id keeps the first topic. Topics appear in the contents
// list in file order; the search lists every keyword with the topics that carry it.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace ui {

struct HelpTopic {
    int id = 0;
    QString title;
    QString text;          // paragraphs separated by "\n\n"
    QStringList keywords;
};

struct HelpDocument {
    QString title;
    int contentsId = 0;    // 0: the contents are the topic list
    QList<HelpTopic> topics;
    const HelpTopic* find(int id) const;
    // Reads a help file by drive path; throws platform::Error when it cannot be read.
    static HelpDocument read(const QString& drivePath);
    static HelpDocument parse(const QStringList& lines);
};

class HelpWindow : public QWidget {
public:
    // The open help window, nullptr when none.
    static HelpWindow* current();
    // Opens (or reuses) the window on a help file. It belongs to `askedFrom`, the window the
    // help was asked in (a form or a box), and lies above it; when that window has closed, to
    // its owner on screen.
    static HelpWindow* open(const QString& drivePath, QWidget* askedFrom = nullptr);
    // The window it belongs to now (nullptr: none).
    QWidget* ownerOnScreen() const;
    static void quit();

    void showContext(int id);
    void showContents();
    void showSearch(const QString& key = {});

    // What the window shows: the topic's title (or the message) and its text.
    QString shownTitle() const { return shownTitle_; }
    QString shownText() const { return shownText_; }
    int shownTopic() const { return shownId_; }
    bool searchShown() const;
    QString file() const { return file_; }

    // Keywords listed by the search for a typed text (prefix match without regard to case).
    QStringList searchKeywords(const QString& key) const;

private:
    explicit HelpWindow(QWidget* parent = nullptr);
    void load(const QString& drivePath);
    void showTopic(const HelpTopic& t);
    void showMessage(const QString& title, const QString& text);
    void fillSearch(const QString& key);
    QString file_;
    QString loadError_;
    HelpDocument doc_;
    QString shownTitle_, shownText_;
    int shownId_ = 0;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QListWidget* keywords_ = nullptr;
    QTextBrowser* view_ = nullptr;
    // The window asked from, then the windows it belongs to, nearest first.
    std::vector<QPointer<QWidget>> owners_;
};

// The help program's commands (platform::HelpHandler). The help belongs to the window the
// person acted in (ui::actingWindow), else to the window of the handle given.
bool helpCommand(qint64 ownerWindow, const QString& helpFile, int command, qint64 data);
// The help window stays usable while a modal dialog or box is open, as the system's help
// program did: it becomes that window's own (transient) window, which its modality does not
// block. Never a full-screen view's: help never lies above a slide show, a full view or the
// screen saver. Called for each modal window the program opens.
void keepHelpUsableOver(QWidget* modal);
// Once that window has closed (or any window the help lay over: a form going calls it), the
// help window belongs to the modal dialog still open, if any, else again to the window it was
// asked from (or that window's owner on screen), and lies above it.
void releaseHelpFrom(QWidget* modal);

// A window shown (again) that the help window belongs to now that its nearer owners have gone
// (the main window back in the place of a dialog that stood for it): the help is its own again,
// so it lies above it. Called for each form shown.
void helpFollowsOwner(QWidget* shown);

// Makes platform::WinHelp open our help window; called at program start.
void installHelpWindow();

} // namespace ui
