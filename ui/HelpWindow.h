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
#include <QString>
#include <QStringList>
#include <QWidget>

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
    // Opens (or reuses) the window on a help file.
    static HelpWindow* open(const QString& drivePath);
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
};

// The help program's commands (platform::HelpHandler).
bool helpCommand(qint64 ownerWindow, const QString& helpFile, int command, qint64 data);
// The help window stays usable while a modal window is open, as the system's help program
// did: it becomes that window's own (transient) window, which its modality does not block.
// Called for each modal window the program opens; the help window calls it on opening too.
void keepHelpUsableOver(QWidget* modal);
// Once that window has closed, the help window belongs to the modal window still open, if any.
void releaseHelpFrom(QWidget* modal);

// Makes platform::WinHelp open our help window; called at program start.
void installHelpWindow();

} // namespace ui
