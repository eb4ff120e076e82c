// The shared copy, move and name checks of the file tools.
#include "filetools/FileChecks.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "filetools/WaitCopyFrm.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"

namespace filetools {

bool sameFolder(const QString& a, const QString& b)
{
    // Folders that are there are compared by identity alone: "Pics" and "PICS" may be two.
    const bool hasA = platform::folderExists(a), hasB = platform::folderExists(b);
    if (hasA && hasB)
        return platform::sameEntry(a, b);
    if (hasA || hasB)
        return false;
    return platform::samePath(a, b);
}

bool isCurrentPicture(const QString& path)
{
    if (gCurrentImage.isEmpty())
        return false;
    if (path.toUpper() == gCurrentImage.toUpper()) {
        if (path == gCurrentImage)
            return true;
        // "A.BMP" and "a.bmp" side by side are two files: only the picture's own entry is it.
        // Nor is a listed entry that is gone the picture its twin is, nor a listed file the
        // picture whose own file went: only where neither is there are they taken for one.
        const bool listed = platform::entryExists(path), shown = platform::entryExists(gCurrentImage);
        if (listed && shown)
            return platform::sameEntry(path, gCurrentImage);
        return !listed && !shown;
    }
    // Identity first: it mostly says no, in a loop over many files; a folder is never the picture.
    return platform::sameEntry(path, gCurrentImage) && platform::fileExists(path);
}

PathFollowers::PathFollowers(const QString& path)
{
    const auto moved = platform::namedEntry(path);
    if (!moved)
        return;
    const auto names = [&](const QString& p) { return !p.isEmpty() && platform::namedEntry(p) == moved; };
    current_ = names(gCurrentImage);
    for (int k = 1; k <= FavoriteFileCount && !favorite_; ++k)
        if (names(gFavoriteFile[size_t(k)]))
            favorite_ = k;
}

void PathFollowers::follow(const QString& newPath) const
{
    if (current_) {
        gCurrentImage = newPath;
        if (ui::isLoaded<MainViewFrm>())
            platform::ignoreErrors([] {
                MainViewFrm::instance().setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]"));
            });
    }
    if (favorite_) {
        gFavoriteFile[size_t(favorite_)] = newPath;
        platform::ignoreErrors([] { UpdateFavoritesMenu(); });
    }
}

bool destinationTaken(const QString& path) { return platform::entryExists(path); }

bool destinationTaken(const QString& folder, const QString& name)
{
    return destinationTaken(platform::spelledAsOnDisk(folder, name));
}

bool confirmTarget(const QString& target, const QString& aboutTo)
{
    const bool taken = destinationTaken(target);
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(
        (taken ? QStringLiteral("The following filename already exists:") : aboutTo) + gCrLfCrLf + target + gCrLfCrLf
            + (taken ? QStringLiteral("Replace this file?") : QStringLiteral("Is this filename OK?")),
        ui::kYesNo + ui::kQuestion, QStringLiteral("Corvala")));
    return gMsgAnswer != ui::kNo;
}

namespace {
QString folderReason(const QString& systemText)
{
    return QStringLiteral("A folder of this name is in the way (") + systemText + QStringLiteral(")");
}
} // namespace

Failure failureOf(const platform::Error& e, const QString& otherwise)
{
    // The layer's errors carry the drive path they are about; a bare drive ("A:") names no file.
    const QString path = e.detail().contains(QLatin1Char('\\')) ? e.detail() : otherwise;
    bool folder = false;
    if (e.number() == platform::err::PathFileAccess)
        platform::ignoreErrors([&] { folder = platform::folderExists(path); });
    return {path, folder ? folderReason(e.description()) : e.description()};
}

void reportWriteFailure(const QString& failure, const QString& path, const platform::Error& e)
{
    const Failure f = failureOf(e, path);
    ui::MsgBox(failure + gCrLfCrLf + f.path + gCrLfCrLf + f.reason + QStringLiteral("..."), ui::kOKOnly + ui::kCritical,
               QStringLiteral("Corvala"));
}

bool reportFolderInTheWay(const QString& failure, const QString& target)
{
    bool folder = false;
    platform::ignoreErrors([&] { folder = platform::folderExists(target); });
    if (folder)
        reportWriteFailure(failure, target, platform::Error(platform::err::PathFileAccess, target));
    return folder;
}

namespace {
// A box of the clash rule, asked with the copy progress window out of the way.
int askAside(const QString& text, int buttons, const QString& title)
{
    const bool progress = WaitCopyFrm::isLoaded();
    if (progress) {
        WaitCopyFrm::instance().Hide();
        ui::DoEvents();
    }
    const int answer = ui::MsgBox(text, buttons, title);
    if (progress) {
        WaitCopyFrm::instance().Show();
        ui::DoEvents();
    }
    return answer;
}
} // namespace

Clash settleClash(platform::FolderCopies& into, const QString& destination, const QString& source, const QString& name, bool move,
                  const ClashTexts& texts)
{
    gMsgAnswer = ui::kYes;
    // Hidden entries and links count: the write would replace them too.
    const QString onDisk = into.onDisk(name);
    if (onDisk.isEmpty())
        return {Clash::Write, name};
    if (into.folderAt(onDisk))
        throw platform::Error(platform::err::PathFileAccess, destination + onDisk);
    const QString target = (texts.namesFolder ? destination : QString()) + onDisk;
    // What the run wrote a moment ago (A.BMP, then a.bmp) is never replaced: the first file
    // would be gone, and a move keeps nothing in the trash.
    if (into.wrote(onDisk)) {
        const QString done = move ? QStringLiteral("moved") : QStringLiteral("copied");
        const int answer = askAside(texts.intro + gCrLfCrLf + target + gCrLfCrLf + QStringLiteral("It was ") + done +
                                        QStringLiteral(" there a moment ago from:") + gCrLfCrLf + into.wroteFrom(onDisk) + gCrLfCrLf +
                                        QStringLiteral("It is not replaced, so this file is skipped:") + gCrLfCrLf + source,
                                    ui::kOKCancel + ui::kExclamation, texts.title);
        gMsgAnswer = qint16(answer == ui::kCancel ? ui::kCancel : ui::kNo);
        return {answer == ui::kCancel ? Clash::Stop : Clash::Skip, onDisk};
    }
    if (!texts.ask)
        return {Clash::Write, onDisk};
    const QString differs = onDisk == name ? QString()
                                           : QStringLiteral("Its name differs only in letter case from the source file:") + gCrLfCrLf +
                                                 source + gCrLfCrLf;
    gMsgAnswer = qint16(askAside(texts.intro + gCrLfCrLf + target + gCrLfCrLf + differs + texts.tail,
                                 ui::kYesNoCancel + ui::kQuestion, texts.title));
    if (gMsgAnswer == ui::kCancel)
        return {Clash::Stop, onDisk};
    return {gMsgAnswer == ui::kYes ? Clash::Write : Clash::Skip, onDisk};
}

void writeAndUnload(ui::Form& dialog, const QString& target, const std::function<void()>& write, const QString& failure,
                    const QString& failurePath, const std::function<void()>& written)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    platform::ignoreErrors([&] { dialog.Hide(); });
    ui::DoEvents();
    try {
        write();
        // Only a written file becomes the current picture: else an unsaved picture would count
        // as saved.
        gCurrentImage = target;
        platform::ignoreErrors([] {
            MainViewFrm::instance().setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]"));
        });
        platform::ignoreErrors([] { AddRecentFile(gCurrentImage); });
        if (written)
            written();
    } catch (const platform::Error& e) {
        ui::Screen::setMousePointer(ui::kDefault);
        platform::ignoreErrors([&] { reportWriteFailure(failure, failurePath, e); });
    }
    ui::Screen::setMousePointer(ui::kDefault);
    dialog.Unload();
}

void copyReplacing(const QString& source, const QString& target) { platform::FileCopy(source, target); }

void moveReplacing(const QString& source, const QString& target) { platform::FileMove(source, target); }

NameProblem newNameProblem(const QString& name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char(':') || c == QLatin1Char('\\') || c == QLatin1Char('/'))
            return NameProblem::Path;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return NameProblem::Control;
    }
    // A leading "." hides the file here: it would vanish from every list.
    if (name.startsWith(QLatin1Char('.')))
        return NameProblem::Hidden;
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return NameProblem::Pattern;
    return NameProblem::None;
}

QString nameProblemText(NameProblem problem, const QString& subject)
{
    switch (problem) {
    case NameProblem::None:
        break;
    case NameProblem::Path:
        return subject + QStringLiteral(" may not include a path (\\, / or :)");
    case NameProblem::Hidden:
        return subject + QStringLiteral(" may not start with a period (.)");
    case NameProblem::Pattern:
        return subject + QStringLiteral(" may not contain an asterisk (*) or a question mark (?)");
    case NameProblem::Control:
        return subject + QStringLiteral(" may not hold control characters");
    }
    return QString();
}

QString renameRefusal(const QString& folder, const QString& oldName, const QString& newName, BadNameText badName,
                      const QString& what)
{
    const QString unable = QStringLiteral(", unable to rename ") + what + QStringLiteral("...");
    const QString pathText = QStringLiteral("You may not include a path in the filename") + unable;
    const NameProblem problem = newNameProblem(newName);
    if (problem == NameProblem::Path || (problem != NameProblem::None && badName == BadNameText::AsPath))
        return pathText;
    if (problem != NameProblem::None)
        return nameProblemText(problem) + unable;
    if (newName.toUpper() == oldName.toUpper())
        return QStringLiteral("The new filename is the same as the current one") + unable;
    // "B.GIF" typed where b.gif lies names b.gif; hidden names and links count: the rename
    // must never meet a file.
    if (destinationTaken(folder, newName))
        return QStringLiteral("The filename that was specified already exists") + unable;
    return QString();
}

} // namespace filetools
