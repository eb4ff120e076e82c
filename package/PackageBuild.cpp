// Building a package: the package show with its pictures and sound, the program files and the
// package's two INI files, under the copy progress window.
#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/WaitCopyFrm.h"
#include "package/PackageFiles.h"
#include "package/PackageFrm.h"
#include "package/PackageTexts.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/MsgBox.h"

#include <QHash>
#include <optional>

using platform::ignoreErrors;
using platform::UCase;

namespace {

const QString kTitle = QStringLiteral("Corvala");

void progress(const QString& text)
{
    if (WaitCopyFrm::isLoaded())
        WaitCopyFrm::instance().lblMsg->setCaption(text);
}

void closeProgress()
{
    ignoreErrors([] { WaitCopyFrm::close(); });
    ui::DoEvents();
}

QString quoted(const QString& text) { return QStringLiteral("\"") + text + QStringLiteral("\""); }

bool sameBytes(const QString& a, const QString& b)
{
    bool same = false;
    ignoreErrors([&] {
        same = platform::FileLen(a) == platform::FileLen(b) && platform::readFileBytes(a) == platform::readFileBytes(b);
    });
    return same;
}

// The file a failure is about: the one the layer names (the source of a read, the target of
// a write), else the one the step was working on.
QString failedFile(const platform::Error& e, const QString& working)
{
    return e.detail().isEmpty() ? working : e.detail();
}

// A failure of the show's writer: its text, the file, the system's text, title "Corvala".
void showFailure(const QString& text, const QString& file, const platform::Error& e)
{
    ui::MsgBox(text + gCrLfCrLf + file + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kCritical, kTitle);
}

// A slide's resolved path lies in the package's SLIDES folder, by spelling and for real.
bool insideFolder(const QString& full, const QString& folder)
{
    return UCase(platform::Left(full, int(folder.size()))) == UCase(folder) && platform::liesWithin(full, folder);
}

// The files one build puts into the package's SLIDES folder, so that two different files
// with one bare name never overwrite each other: name (upper case) -> source.
class BuildCopies {
public:
    explicit BuildCopies(QString folder) : folder_(std::move(folder)), into_(folder_, true) {}

    // The copies into the folder: one look at its names and one sync for the whole build.
    platform::FolderCopies& into() { return into_; }

    // The name a source takes in the folder when this build already wrote its bare name, or
    // the bare name itself when this build has not (the caller then copies it). Same bytes
    // reuse that copy; other bytes get "name (2).ext", ... copied here.
    std::optional<QString> alreadyPlaced(const QString& source, const QString& name)
    {
        if (!written_.contains(UCase(name)))
            return std::nullopt;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString ext = dot > 0 ? name.mid(dot) : QString();
        for (int k = 1; k < 10000; ++k) {
            const QString candidate = k == 1 ? name : stem + QStringLiteral(" (") + QString::number(k) + QStringLiteral(")") + ext;
            const QString target = folder_ + candidate;
            const auto it = written_.constFind(UCase(candidate));
            if (it != written_.constEnd()) {
                if (platform::sameEntry(it.value(), source) || sameBytes(source, target))
                    return candidate;
                continue;
            }
            if (into_.taken(candidate)) {
                if (platform::fileExists(target) && sameBytes(source, target)) {
                    note(candidate, source);
                    return candidate;
                }
                continue;
            }
            into_.copy(source, candidate);
            note(candidate, source);
            return candidate;
        }
        throw platform::Error(platform::err::FileAlreadyExists, folder_ + name);
    }
    void note(const QString& name, const QString& source) { written_.insert(UCase(name), source); }
    bool placed(const QString& name) const { return written_.contains(UCase(name)); }

private:
    QString folder_;
    platform::FolderCopies into_;
    QHash<QString, QString> written_;
};

// One program file a build copies: where it is taken from, the path the messages show and
// its name in the package.
struct ProgramSource {
    QString source, shownPath, target;
};

std::vector<ProgramSource> programSources()
{
    std::vector<ProgramSource> out;
    for (const package::ProgramFile& f : package::buildCopies()) {
        const QString name = QString::fromLatin1(f.name);
        const QString sourceName = *f.sourceName ? QString::fromLatin1(f.sourceName) : name;
        QString from = gAppPath;
        if (f.origin == package::Origin::SystemFolder || f.origin == package::Origin::SystemThenProgram) {
            from = GetSystemDir();
            if (f.origin == package::Origin::SystemThenProgram &&
                (from.isEmpty() || !platform::fileExists(package::programFileEntry(from, sourceName))))
                from = gAppPath;
        }
        const QString source = package::programFileEntry(from, sourceName);
        if (f.optional && !platform::fileExists(source))
            continue;
        out.push_back({source, from + sourceName, package::packageEntryName(f)});
    }
    return out;
}

} // namespace

namespace package {

void unexpectedFailure(const QString& kind, const platform::Error& e)
{
    ui::MsgBox(QStringLiteral("An unexpected error occurred, unable to package ") + kind +
                   QStringLiteral(".  Check your source file(s) for problems and/or missing files...") + gCrLfCrLf +
                   e.description() + QStringLiteral("..."),
               ui::kCritical, kDialogTitle);
    closeProgress();
    ui::Screen::setMousePointer(ui::kDefault);
}

} // namespace package

bool BuildPackageShow(const QString& folder, const QString& showFile)
{
    bool complete = true;
    BuildCopies copies(folder);
    const QString sourceFolder = gPackageSource.left(gPackageSource.lastIndexOf(QLatin1Char('\\')) + 1);

    // The replace question for a file that was in the package's SLIDES before this build.
    const auto replaceQuestion = [&](const QString& path) {
        return ui::MsgBox(QStringLiteral("This image already exists in the package directory:") + gCrLfCrLf + path + gCrLfCrLf +
                              QStringLiteral("Do you want to replace this file?") + gCrLfCrLf +
                              QStringLiteral("(Press the \"Yes\" button to replace ALL image files, or press the \"No\" button to skip this file.)"),
                          ui::kQuestion + ui::kYesNoCancel, kTitle);
    };

    // Slides that already lie in the package's SLIDES folder keep their files: another
    // picture of the same bare name gets a name of its own beside them.
    for (int i = 0; i <= SlideListLast && !gSlideFile[i].isEmpty(); ++i) {
        ignoreErrors([&] {
            const QString full = SlideEntryPath(gSlideFile[i], sourceFolder);
            if (insideFolder(full, folder))
                copies.note(full.mid(folder.size()), full);
        });
    }

    // 1. The sound file, under its bare name.
    QString soundField;
    if (!gSoundFile.isEmpty() && gSoundMode == 1) {
        const QString source = SlideEntryPath(gSoundFile, sourceFolder);
        try {
            soundField = plainFileName(gSoundFile);
            const QString target = folder + soundField;
            const auto copyIt = [&] {
                progress(QStringLiteral("Corvala is copying the file:") + gCrLfCrLf + source);
                ui::DoEvents();
                copies.into().copy(source, soundField);
            };
            if (const auto placed = copies.alreadyPlaced(source, soundField)) {
                soundField = *placed;
            } else if (!copies.into().taken(soundField)) {
                copyIt();
            } else if (!platform::isLink(target) && (platform::sameEntry(source, target) ||
                                                     UCase(source.left(source.size() - soundField.size())) == UCase(folder))) {
                // already in place (a link there is no file of the package: it is replaced)
            } else if (ui::MsgBox(QStringLiteral("This sound file already exists in the package directory:") + gCrLfCrLf + source +
                                      gCrLfCrLf + QStringLiteral("Do you want to replace it?"),
                                  ui::kQuestion + ui::kYesNo, kTitle) == ui::kYes) {
                copyIt();
            }
            if (!copies.placed(soundField))
                copies.note(soundField, source);
        } catch (const platform::Error& e) {
            complete = false;
            if (soundField.isEmpty())
                soundField = gSoundFile;
            showFailure(QStringLiteral("Unable to copy the sound file to the slide show directory..."), failedFile(e, source), e);
        }
    }
    gSoundFile = soundField;

    // 2, 3.
    ui::DoEvents();
    if (gCopyCancelled)
        return complete;
    const QString target = folder + showFile;
    progress(QStringLiteral("Corvala is creating the file:") + gCrLfCrLf + target);
    ui::DoEvents();

    // 4, 5. The show is gathered here and written as a whole at the end, so an old show of
    // that name stays as it was until the new one is complete.
    QStringList lines = SlideShowHeaderLines(soundField);
    bool replaceAll = false;
    bool stop = false;
    for (int i = 0; i <= SlideListLast && !gSlideFile[i].isEmpty() && !stop; ++i) {
        // Events run when a frame is due, not per picture; Cancel is still seen within one frame.
        ui::DoEventsWhenDue();
        if (gCopyCancelled)
            break;
        const QString s = gSlideFile[i];
        QString name = s;
        QString source = s;
        try {
            const QString full = SlideEntryPath(s, sourceFolder);
            // A picture already in the package's SLIDES folder, by its resolved path.
            if (insideFolder(full, folder)) {
                name = full.mid(folder.size());
            } else {
                // The file the entry names is the one copied, under its bare name.
                const QString bare = plainFileName(s);
                name = bare;
                source = full.isEmpty() ? s : full;
                progress(QStringLiteral("Corvala is copying the file:") + gCrLfCrLf + source);
                ui::DoEventsWhenDue();
                if (const auto placed = copies.alreadyPlaced(source, bare)) {
                    name = *placed;
                } else {
                    bool copyIt = true;
                    const QString dest = folder + bare;
                    const bool taken = copies.into().taken(bare);
                    // A link there, even to this very picture, is no file of the package.
                    if (taken && !platform::isLink(dest) && platform::sameEntry(source, dest)) {
                        copyIt = false;
                    } else if (!replaceAll && taken) {
                        switch (replaceQuestion(dest)) {
                        case ui::kYes: replaceAll = true; break;
                        case ui::kNo: copyIt = false; break;
                        default:
                            // Cancel (Esc, the close box) ends the build as the progress window's
                            // Cancel does, but writes no show: a rebuild keeps the one it had whole.
                            gCopyCancelled = platform::True;
                            return false;
                        }
                    }
                    if (copyIt)
                        copies.into().copy(source, bare);
                    copies.note(bare, source);
                }
            }
        } catch (const platform::Error& e) {
            complete = false;
            stop = true;
            showFailure(QStringLiteral("Unable to copy all images to slide show directory..."), failedFile(e, source), e);
        }
        // Every entry is written whole, also the one whose copy failed or was skipped.
        lines << quoted(name) << quoted(gSlideDescription[i]);
    }

    bool written = false;
    try {
        // The pictures are made durable before the show that names them.
        copies.into().finish();
        platform::writeTextLines(target, lines, platform::AtLink::Replace);
        written = true;
    } catch (const platform::Error& e) {
        complete = false;
        showFailure(QStringLiteral("Unable to save slide show."), failedFile(e, target), e);
    }

    // 6.
    ui::DoEvents();
    if (!gCopyCancelled && written) {
        gLastSlideShow = target;
        ignoreErrors([] { AddRecentShow(gLastSlideShow); });
    }
    return complete;
}

void PackageFrm::buildPackage(const QString& P, const QString& sourceFolder, const QString& showFile, const QString& kind)
{
    const auto cancelEnding = [this] {
        closeProgress();
        ui::MsgBox(QStringLiteral("Save Package was canceled before it could complete, files and/or settings in this package may be missing..."),
                   ui::kExclamation, kTitle);
        ui::Screen::setMousePointer(ui::kDefault);
        Unload();
    };
    const auto endBuild = [this] {
        closeProgress();
        ui::Screen::setMousePointer(ui::kDefault);
        Unload();
    };
    // The step's own text, then the file and the system's reason.
    const auto failureEnding = [&](const QString& text, const QString& file, const platform::Error& e) {
        ui::MsgBox(text + gCrLfCrLf + (file.isEmpty() ? QString() : file + gCrLfCrLf) + e.description() + QStringLiteral("..."),
                   ui::kCritical, package::kDialogTitle);
        endBuild();
    };
    const auto step = [] {
        ui::DoEvents();
        return gCopyCancelled != 0;
    };

    // 1. The progress window takes the dialog's place.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    Hide();
    ui::DoEvents();
    WaitCopyFrm& w = WaitCopyFrm::instance();
    w.lblMsg->setCaption(QStringLiteral("Corvala is preparing to package ") + kind + QStringLiteral(", please wait..."));
    w.Show();
    ui::DoEvents();

    // 2. The choices of this build.
    gPackageSource = sourceFolder + showFile;
    gPackageDestination = P;
    gPackageName = txtName->Text();
    gPackageSize = txtSize->Text();
    gPackageScreenSaver = CheckScreenSaver->Value() != 0 ? platform::True : platform::False;
    gPackageDefaultSaver = CheckMakeDefault->Value() != 0 ? platform::True : platform::False;
    gPackageShortcut = CheckShortcut->Value() != 0 ? platform::True : platform::False;
    if (step())
        return cancelEnding();

    // 3.
    platform::Drives::setCurrentDrive(sourceFolder.at(0));
    platform::Drives::setCurrentDir(sourceFolder);
    if (step())
        return cancelEnding();

    // 4. The source show.
    try {
        platform::readFileBytes(sourceFolder + showFile);
    } catch (const platform::Error& e) {
        return failureEnding(QStringLiteral("Unable to package ") + kind +
                                 QStringLiteral(", the source file that was selected could not be opened to read the data that it contains."),
                             sourceFolder + showFile, e);
    }
    if (step())
        return cancelEnding();
    // A show that cannot be read stops here: the slide list holds no show of its own. The
    // reader has told why.
    if (!LoadSlideShowFile(sourceFolder + showFile))
        return endBuild();
    if (step())
        return cancelEnding();

    // Every program file the build copies is looked for before anything is written, so a
    // missing one leaves the package folder as it was. Where the package already holds the
    // program files, the question whether to copy over them comes first: No needs none.
    const std::vector<ProgramSource> sources = programSources();
    bool copyProgramFiles = true;
    bool askedCopyOver = false;
    const auto askCopyOver = [&] {
        askedCopyOver = true;
        gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("It appears that the Corvala program files are already in the package directory.") +
                                           gCrLfCrLf + QStringLiteral("Do you want to copy over these files?"),
                                       ui::kQuestion + ui::kYesNo, kTitle));
        ui::DoEvents();
        copyProgramFiles = gMsgAnswer == ui::kYes;
        return copyProgramFiles;
    };
    const auto programFileFailure = [&](const ProgramSource& f, const platform::Error& e) {
        failureEnding(QStringLiteral("Could not copy one of the Corvala program files, unable to package ") + kind + QStringLiteral(".") +
                          gCrLfCrLf + f.shownPath,
                      QString(), e);
    };
    for (const ProgramSource& f : sources) {
        if (platform::fileExists(f.source))
            continue;
        if (platform::programPresent(P, QStringLiteral("CORVMAIN.EXE")) && !askCopyOver())
            break;
        return programFileFailure(f, platform::notFoundError(f.source));
    }

    // 5. The package show: a probe that the file can be written (an existing show is left
    // whole until the new one replaces it), then the show itself.
    const QString slides = P + QStringLiteral("SLIDES\\");
    try {
        if (!platform::isLink(slides + showFile) && platform::folderExists(slides + showFile))
            throw platform::Error(platform::err::PathFileAccess, slides + showFile);
        if (platform::profileWriteBlock(slides + showFile, platform::AtLink::Replace) != platform::ProfileWriteBlock::None)
            throw platform::Error(platform::err::PermissionDenied, slides + showFile);
    } catch (const platform::Error& e) {
        return failureEnding(QStringLiteral("Unable to package ") + kind +
                                 QStringLiteral(", a slide show file (.CVQ) could not be created in the destination location."),
                             slides + showFile, e);
    }
    if (step())
        return cancelEnding();
    bool complete = BuildPackageShow(slides, showFile);
    if (step())
        return cancelEnding();

    // 6. The program files.
    platform::FolderCopies programCopies(P, true);
    if (!askedCopyOver && !sources.empty() && platform::programPresent(P, QStringLiteral("CORVMAIN.EXE")))
        askCopyOver();
    if (copyProgramFiles) {
        for (const ProgramSource& f : sources) {
            progress(QStringLiteral("Corvala is copying the file:") + gCrLfCrLf + f.shownPath);
            ui::DoEventsWhenDue();
            try {
                programCopies.copy(f.source, f.target);
            } catch (const platform::Error& e) {
                return programFileFailure(f, e);
            }
            if (step())
                return cancelEnding();
        }
    }

    ignoreErrors([&] { programCopies.finish(); });

    // 7. The settings and setup files, and the report.
    progress(QStringLiteral("Corvala is creating .INI files in package directory, please wait..."));
    ui::DoEvents();
    complete = WritePackageSettingsFile() && complete;
    if (step())
        return cancelEnding();
    complete = WritePackageSetupIni(showFile) && complete;
    ui::DoEvents();
    closeProgress();
    if (complete) {
        ui::MsgBox(QStringLiteral("The ") + kind + QStringLiteral(" package \"") + gPackageName +
                       QStringLiteral("\" has been created in the directory:") + gCrLfCrLf + P,
                   ui::kInformation, package::kDialogTitle);
    } else {
        ui::MsgBox(QStringLiteral("The ") + kind + QStringLiteral(" package \"") + gPackageName +
                       QStringLiteral("\" is incomplete, some of its files could not be written in the directory:") + gCrLfCrLf + P +
                       gCrLfCrLf + QStringLiteral("Check the package directory and then try again..."),
                   ui::kExclamation, package::kDialogTitle);
    }
    ui::Screen::setMousePointer(ui::kDefault);
    Unload();
}
