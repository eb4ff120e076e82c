// The package variables, the package's settings and setup files, and its program files.
#include "package/PackageFiles.h"

#include "app/MainModule.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// Moves the package choices between global variables and INI files, and defines which program
// files belong to a package. Loading and saving use one section of the settings file, while the
// two writers of a package's own files build their paths from gPackageDestination, so the globals
// must be set before they run. Key reads and writes both leave an outcome in gApiResult. The
// program file table is kept in deletion order; a build takes a filtered copy sorted by step, then
// resolves each entry to a source path and a name in the package.
const QString kPackageSection = QStringLiteral("Package");

// Compares with platform::True itself, not with nonzero, so any other nonzero value is written as
// "False".
QString flagText(qint16 value) { return value == platform::True ? QStringLiteral("True") : QStringLiteral("False"); }

// One key of [Package], whole and trimmed; empty when missing or unreadable.
QString readPackageKey(const QString& key)
{
    // Stays empty if the read below throws, so a failed read looks the same to the caller as a
    // missing key.
    QString value;
    platform::ignoreErrors(
        [&] { value = platform::GetPrivateProfileString(kPackageSection, key, QString(), SettingsFilePath()); });
    // The length is taken before trimming: a value read as two spaces leaves 2 here although the
    // returned text is empty.
    gApiResult = static_cast<qint32>(value.size());
    return platform::Trim(value);
}

// Writes the keys in order as one replacement of the file. gApiResult: 1 when it holds them.
// A package's own files replace a link at their name, never writing where it leads.
bool writeKeys(const QString& file, const QString& section, const std::vector<std::pair<QString, QString>>& keys,
               platform::AtLink atLink = platform::AtLink::WriteThrough)
{
    bool ok = true;
    platform::ignoreErrors([&] {
        platform::ProfileBatch batch(file, atLink);
        // The write stands to the left of && so that it runs for every key; with ok first, one
        // refused key would skip all those after it.
        for (const auto& [key, value] : keys)
            ok = platform::WritePrivateProfileString(section, key, value, file) && ok;
        // The commit also comes first, so the keys that were accepted still reach the file when
        // another was refused.
        ok = batch.commit() && ok;
    });
    gApiResult = ok ? 1 : 0;
    return ok;
}

} // namespace

// Fills the package globals from the settings file, giving each missing name, size or flag its
// default. Each key read overwrites gApiResult, so afterwards it tells only about the last one,
// PackageShortcut.
void LoadPackageSettings()
{
    gPackageName = readPackageKey(QStringLiteral("PackageName"));
    if (gPackageName.isEmpty())
        gPackageName = QStringLiteral("Untitled");
    // Stored in a settings file, perhaps by hand: named as their folders spell them.
    gPackageSource = platform::spelledAsOnDisk(readPackageKey(QStringLiteral("PackageSource")));
    // Unlike the name and size, an empty source or destination gets no substitute text.
    gPackageDestination = platform::spelledAsOnDisk(readPackageKey(QStringLiteral("PackageDestination")));
    gPackageSize = readPackageKey(QStringLiteral("PackageSize"));
    if (gPackageSize.isEmpty())
        gPackageSize = QStringLiteral("Unknown");
    // Upper-casing lets "true", "True" and "TRUE" all match.
    const auto upper = [](const char* key) { return platform::UCase(readPackageKey(QString::fromLatin1(key))); };
    gPackageScreenSaver = upper("PackageScreenSaver") == QLatin1String("TRUE") ? platform::True : platform::False;
    // Tested against FALSE, unlike its two neighbours, because this flag defaults to on: a missing
    // key or a text such as "yes" gives True here but False for the other two.
    gPackageDefaultSaver = upper("PackageDefaultSaver") == QLatin1String("FALSE") ? platform::False : platform::True;
    gPackageShortcut = upper("PackageShortcut") == QLatin1String("TRUE") ? platform::True : platform::False;
}

// Passes no result back; the outcome is left in gApiResult. With the default link mode, a settings
// file that is a link is written through and stays a link.
void SavePackageSettings()
{
    writeKeys(SettingsFilePath(), kPackageSection,
              {{QStringLiteral("PackageName"), gPackageName},
               {QStringLiteral("PackageSource"), gPackageSource},
               {QStringLiteral("PackageDestination"), gPackageDestination},
               {QStringLiteral("PackageSize"), gPackageSize},
               {QStringLiteral("PackageScreenSaver"), flagText(gPackageScreenSaver)},
               {QStringLiteral("PackageDefaultSaver"), flagText(gPackageDefaultSaver)},
               {QStringLiteral("PackageShortcut"), flagText(gPackageShortcut)}});
}

// Mixes fixed values with the globals as they stand at the call, so a build must load the show and
// set the destination first.
bool WritePackageSettingsFile()
{
    const auto number = [](qint64 v) { return QString::number(v); };
    // Any mode other than 0 or 1 is written as 2, so the file never holds a number outside 0 to 2.
    const QString soundMode = gSoundMode == 0 ? QStringLiteral("0") : gSoundMode == 1 ? QStringLiteral("1") : QStringLiteral("2");
    const QString t = QStringLiteral("True"), f = QStringLiteral("False");
    // SoundFile, LastOpenedFile and LastSlideShow are written empty, so these keys carry no path
    // of the building machine into the package.
    return writeKeys(gPackageDestination + SettingsFileName, SettingsSection,
                     {{QStringLiteral("Color256Msg"), t},
                      {QStringLiteral("MouseSensitivity"), QStringLiteral("4")},
                      {QStringLiteral("BackgroundColor"), number(gBackgroundColor)},
                      {QStringLiteral("StartupDialog"), number(gStartupDialog)},
                      {QStringLiteral("ViewFullScreen"), f},
                      {QStringLiteral("StretchImages"), flagText(gStretchImages)},
                      {QStringLiteral("EnlargeImages"), flagText(gEnlargeImages)},
                      {QStringLiteral("ClickScreenOpen"), f},
                      {QStringLiteral("DisplayLastOpened"), f},
                      {QStringLiteral("DeleteUntitled"), t},
                      {QStringLiteral("ClearClipboard"), t},
                      {QStringLiteral("TopMostWindow"), f},
                      {QStringLiteral("SoundMode"), soundMode},
                      {QStringLiteral("SoundFile"), QString()},
                      {QStringLiteral("CDTrack"), number(gCDTrack)},
                      {QStringLiteral("SoundLoop"), flagText(gSoundLoop)},
                      {QStringLiteral("SlideInterval"), number(gSlideInterval)},
                      {QStringLiteral("RandomSlides"), flagText(gRandomSlides)},
                      {QStringLiteral("LoopSlideShow"), flagText(gLoopSlideShow)},
                      {QStringLiteral("ShowFilenames"), flagText(gShowFilenames)},
                      {QStringLiteral("ShowDescription"), flagText(gShowDescription)},
                      {QStringLiteral("ShowToolbar"), flagText(gShowToolbar)},
                      {QStringLiteral("PasswordDelay"), number(gPasswordDelay)},
                      {QStringLiteral("SaveSlides"), flagText(gSaveSlides)},
                      {QStringLiteral("SelectDuplicates"), flagText(gSelectDuplicates)},
                      {QStringLiteral("LastOpenedFile"), QString()},
                      {QStringLiteral("LastSlideShow"), QString()}},
                     platform::AtLink::Replace);
}

bool WritePackageSetupIni(const QString& showFile)
{
    // The folder is joined without a separator, so gPackageDestination must end in a backslash:
    // "C:\Pack\" gives "C:\Pack\setup.ini".
    return writeKeys(gPackageDestination + QStringLiteral("setup.ini"), QStringLiteral("Corvala Setup"),
                     {{QStringLiteral("SlideShowFile"), showFile},
                      {QStringLiteral("SlideShowName"), gPackageName},
                      {QStringLiteral("InstallSize"), gPackageSize},
                      {QStringLiteral("ScreenSaver"), flagText(gPackageScreenSaver)},
                      {QStringLiteral("MakeDefaultSaver"), flagText(gPackageDefaultSaver)},
                      {QStringLiteral("SlideShowShortcut"), flagText(gPackageShortcut)}},
                     platform::AtLink::Replace);
}

namespace package {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. An empty source name means the file has the same name at its source; step 0 marks
// files that are written, not copied.
const std::vector<ProgramFile>& programFiles()
{
    using O = Origin;
    // In the order of deletion; buildStep gives the order of the copies. The run-time
    // library, the DLLs and the type library have no counterpart on this system; the setup
    // program's files are carried along only where the program folder holds them.
    static const std::vector<ProgramFile> files = {
        {"CORVRUN.DLL", O::NotHere, "", false, 11},
        {"KAVRILIB.DLL", O::NotHere, "", false, 12},
        {"CORVLNK.DLL", O::NotHere, "", false, 13},
        {"GIF89.DLL", O::NotHere, "", false, 14},
        {"OLEAUT32.DLL", O::NotHere, "", false, 15},
        {"OLEPRO32.DLL", O::NotHere, "", false, 16},
        {"ASYCFILT.DLL", O::NotHere, "", false, 17},
        {"COMCAT.DLL", O::NotHere, "", false, 18},
        {"STDOLE2.TLB", O::NotHere, "", false, 19},
        {"README.TXT", O::ProgramFolder, "", false, 3},
        {"TIPOFDAY.DAT", O::ProgramFolder, "", false, 4},
        {"CVQ.ICO", O::ProgramFolder, "", false, 5},
        {"CORVMAIN.ICO", O::ProgramFolder, "", false, 6},
        {"SETUP.EXE", O::ProgramFolder, "", true, 7},
        {"SETUP.LST", O::ProgramFolder, "", true, 8},
        {"SETUP1.EXE", O::ProgramFolder, "", true, 9},
        {"SETUP.INI", O::Written, "", false, 0},
        {"CORVALA.INI", O::Written, "", false, 0},
        {"CORVMAIN.EXE", O::ProgramFolder, "", false, 1},
        {"CORVMAIN.HLP", O::ProgramFolder, "", false, 2},
        {"CORVSCR.SCR", O::SystemFolder, "Corvala Screen Saver.SCR", false, 20},
        {"CORVSCR.DAT", O::SystemThenProgram, "", false, 21},
        {"UN-SETUP.EXE", O::ProgramFolder, "", true, 10},
    };
    return files;
}

std::vector<ProgramFile> buildCopies()
{
    std::vector<ProgramFile> out;
    // The origin is tested as well as the step, since the NotHere entries carry steps 11 to 19 yet
    // must not be copied.
    for (const ProgramFile& f : programFiles())
        if (f.buildStep > 0 && f.origin != Origin::NotHere && f.origin != Origin::Written)
            out.push_back(f);
    // The kept steps are all different, so the order is fixed although std::sort is not stable.
    // Gaps do no harm: UN-SETUP.EXE with 10 is followed by CORVSCR.SCR with 20.
    std::sort(out.begin(), out.end(), [](const ProgramFile& a, const ProgramFile& b) { return a.buildStep < b.buildStep; });
    return out;
}

// Tries the listed name first, then our executable's name for it. The folder must end in a
// separator.
QString programFileEntry(const QString& folder, const QString& name)
{
    if (platform::fileExists(folder + name))
        return folder + name;
    // Without the empty test, a name that has no counterpart would make the path the bare folder.
    const QString ours = platform::ourExecutableFor(name);
    if (!ours.isEmpty() && platform::fileExists(folder + ours))
        return folder + ours;
    // Nothing was found, but the path is still returned, so the caller can test it and name the
    // file in its message.
    return folder + name;
}

// Gives the name in the package, which can differ from the source: "Corvala Screen Saver.SCR"
// arrives as "CorvSCR.SCR". The comparisons are case-sensitive and rely on the table's upper-case
// spelling.
QString packageEntryName(const ProgramFile& file)
{
    const QString name = QString::fromLatin1(file.name);
    // The main program lies in a package as our executable, so the package's CorvMain runs.
    if (name == QLatin1String("CORVMAIN.EXE"))
        return platform::ourExecutableFor(name);
    // The screen saver keeps the spelling under which the package carries it.
    if (name == QLatin1String("CORVSCR.SCR"))
        return QStringLiteral("CorvSCR.SCR");
    return name;
}

} // namespace package
