#pragma once
// The package tests' machine: a program folder with the files a package carries, the screen
// saver laid down in the System folder, shows with small pictures, answered boxes.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <ostream>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Shell.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace packagetest {

using corvtest::UiSeams;

class PackageTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ui::Screen::setMousePointer(ui::kDefault);
        gKeepRecent = platform::True;
        gUseRecycleBin = 0;
        // The program folder as a build lays it out, with a stand-in main program.
        const QString prog = machine.hostProgramDir();
        machine.writeHostFile(prog + "/CorvMain", "main program");
        QFile::setPermissions(prog + "/CorvMain", QFile::permissions(prog + "/CorvMain") | QFile::ExeOwner);
        for (const char* f : {"CORVMAIN.HLP", "README.TXT", "TIPOFDAY.DAT", "CVQ.ICO", "CORVMAIN.ICO", "CORVSCR.DAT"})
            machine.writeHostFile(prog + "/" + f, QByteArray("data of ") + f);
        // The screen saver as scripts/install-saver lays it down.
        machine.writeFile(QStringLiteral("C:\\WINDOWS\\SYSTEM\\Corvala Screen Saver.SCR"), "screen saver");
    }

public:
    // The machine, for the set-up steps of case tables.
    corvtest::TestMachine& m() { return machine; }

    // A version 1.5 show: slides as {picture, description}, sound mode and file.
    QString writeShow(const QString& path, const QList<QPair<QString, QString>>& slides, int soundMode = 0,
                      const QString& soundFile = {})
    {
        QStringList lines{"\"Corvala Slide Show\"", "\"Version 1.5\"", QString::number(soundMode), "\"" + soundFile + "\"",
                          "0", "0", "5", "0", "-1", "0", "-1", "0"};
        for (const auto& s : slides)
            lines << "\"" + s.first + "\"" << "\"" + s.second + "\"";
        machine.writeFile(path, lines.join("\r\n").toUtf8() + "\r\n");
        return path;
    }
    QByteArray picture(const QString& path, const QByteArray& bytes)
    {
        machine.writeFile(path, bytes);
        return bytes;
    }
    QStringList showLines(const QString& path) const { return platform::readTextLines(path); }
    QStringList hostEntries(const QString& winFolder) const
    {
        return QDir(machine.host(winFolder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    }
protected:
    static QStringList prompts(size_t from = 0)
    {
        QStringList out;
        const auto& boxes = UiSeams::msgBoxes();
        for (size_t i = from; i < boxes.size(); ++i)
            out << boxes[i].prompt;
        return out;
    }
    // The text of message box i, "" when there was none.
    static QString prompt(qsizetype i) { return prompts().value(i); }
    static size_t shownSoFar() { return UiSeams::msgBoxes().size(); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace packagetest
