/*
 * Builds a throwaway machine in one temporary folder: the constructor makes the host folders,
 * points the environment at them, writes and loads a drive table, and then runs the reset hooks of
 * the other support modules. The file helpers work on host paths, and their drive-path forms first
 * go through host(). The destructor runs the teardown hooks, empties the drive table and makes the
 * folders writable again so that they can be removed. One global pointer tells the hooks which
 * machine is current.
 */
#include "TestMachine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdlib>
#include <stdexcept>

namespace corvtest {

namespace {

// Other files add hooks while their own statics are initialised, in an order C++ does not fix
// between files. A static inside a function is built on first use, so the list exists however
// early the first hook arrives.
std::vector<std::function<void()>>& resetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& teardownHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

TestMachine* g_current = nullptr;

void mkpath(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("test machine: cannot create " + path.toStdString());
}

QString typeName(platform::DriveType t)
{
    switch (t) {
    case platform::DriveType::Removable: return QStringLiteral("removable");
    case platform::DriveType::Remote: return QStringLiteral("network");
    case platform::DriveType::CdRom: return QStringLiteral("cdrom");
    case platform::DriveType::RamDisk: return QStringLiteral("ramdisk");
    // Fixed comes here too, together with any value that has no name of its own.
    default: return QStringLiteral("fixed");
    }
}

} // namespace

TestMachine::TestMachine()
{
    if (!dir_.isValid())
        throw std::runtime_error("test machine: no temporary folder");
    // Set before setUp(), because reset hooks already ask current() for the machine, as the
    // launcher's does for the program folder.
    g_current = this;
    setUp();
}

TestMachine::~TestMachine()
{
    // The hooks come first, while current(), the drive table and the folders are all still in
    // place.
    for (auto& hook : teardownHooks())
        hook();
    // A machine created later may have taken over the pointer; it then stays current.
    if (g_current == this)
        g_current = nullptr;
    // No drive outlives its machine: later calls fail instead of recreating its folders.
    platform::Drives::setTable({});
    // Folders made read-only by a test must not stop the clean-up.
    QDir root(dir_.path());
    const QString rootPath = root.path();
    std::function<void(const QString&)> unlock = [&](const QString& p) {
        // The owner's rights must be added before the listing below: a folder of mode 000 could
        // not be read, and its subfolders would be missed. Files need no change, since deleting
        // one depends on the rights of its folder.
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner | QFileDevice::ReadOwner
                                     | QFileDevice::ExeOwner);
        // Links are left out so that the walk stays inside the temporary folder and does not
        // change the target of a link a test made.
        const auto entries = QDir(p).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo& e : entries)
            unlock(e.filePath());
    };
    // The member dir_ is destroyed after this body and only then deletes the tree, so the rights
    // are back in time.
    unlock(rootPath);
}

TestMachine* TestMachine::current() { return g_current; }

bool TestMachine::addResetHook(std::function<void()> hook)
{
    resetHooks().push_back(std::move(hook));
    return true;
}

bool TestMachine::addTeardownHook(std::function<void()> hook)
{
    teardownHooks().push_back(std::move(hook));
    return true;
}

void TestMachine::setUp()
{
    const QString root = dir_.path();
    for (const char* sub : {"home", "home/Documents", "config/corvala", "data", "cache", "runtime", "drive_c", "drive_a"})
        mkpath(root + '/' + QLatin1String(sub));
    // The folder was just made with whatever rights the process's umask left, so the owner-only
    // mode is set explicitly.
    QFile::setPermissions(hostRuntimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qputenv("HOME", hostHome().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", hostConfigDir().toLocal8Bit());
    qputenv("XDG_DATA_HOME", hostDataDir().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", hostCacheDir().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", hostRuntimeDir().toLocal8Bit());
    qputenv("SDL_AUDIODRIVER", "dummy");
    // No desktop of the developer's session: the launcher and wallpaper tests name their own.
    qunsetenv("XDG_CURRENT_DESKTOP");
    // The documents folder as the desktop names it.
    writeHostFile(hostConfigDir() + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");

    const QString c = root + "/drive_c";
    for (const char* sub : {"WINDOWS/SYSTEM", "WINDOWS/TEMP", "Corvala/SLIDES"})
        mkpath(c + '/' + QLatin1String(sub));
    // The drive's "My Documents" and the home's Documents are one folder: a file written through
    // either path appears in both.
    QFile::link(hostDocumentsDir(), c + "/My Documents");

    platform::DriveInfo cDrive;
    cDrive.letter = 'C';
    cDrive.hostRoot = c;
    cDrive.type = platform::DriveType::Fixed;
    cDrive.label = QStringLiteral("TESTDISK");
    platform::DriveInfo aDrive;
    aDrive.letter = 'A';
    aDrive.hostRoot = root + "/drive_a";
    aDrive.type = platform::DriveType::Removable;
    aDrive.capacity = FloppyCapacity;
    setDrives({aDrive, cDrive});

    // Hooks come last because they may use the folders, the environment and the drive table.
    for (auto& hook : resetHooks())
        hook();
}

QString TestMachine::hostRoot() const { return dir_.path(); }
QString TestMachine::hostHome() const { return dir_.path() + "/home"; }
QString TestMachine::hostConfigDir() const { return dir_.path() + "/config"; }
QString TestMachine::hostDataDir() const { return dir_.path() + "/data"; }
QString TestMachine::hostCacheDir() const { return dir_.path() + "/cache"; }
QString TestMachine::hostRuntimeDir() const { return dir_.path() + "/runtime"; }
QString TestMachine::hostDocumentsDir() const { return dir_.path() + "/home/Documents"; }

QString TestMachine::hostDrive(QChar letter) const
{
    // The table's letter is compared as stored with the capital of the one asked for, so 'c' finds
    // C: but a drive stored under a small letter is not found.
    for (const auto& d : drives_)
        if (d.letter == letter.toUpper())
            return d.hostRoot;
    return {};
}

QString TestMachine::hostProgramDir() const { return hostDrive('C') + "/Corvala"; }
QString TestMachine::programDir() const { return QStringLiteral("C:\\Corvala\\"); }

void TestMachine::installProgramFile(const QString& name)
{
    const QString src = QStringLiteral(CORVALA_TEST_DATA) + "/../data/" + name;
    const QString dst = hostProgramDir() + '/' + name;
    // QFile::copy() does not overwrite, so an earlier copy has to go first; this allows installing
    // the same file twice.
    QFile::remove(dst);
    if (!QFile::copy(src, dst))
        throw std::runtime_error("test machine: cannot install " + name.toStdString());
}

QString TestMachine::platformConfPath() const { return hostConfigDir() + "/corvala/platform.conf"; }

void TestMachine::setDrives(const QList<platform::DriveInfo>& drives)
{
    // The machine's own copy serves hostDrive() and addDrive(); the platform gets the table only
    // through the file.
    drives_ = drives;
    QByteArray conf = "# Drive table of the test machine\n";
    for (const auto& d : drives) {
        // Each drive becomes a section, and empty values are left out. The floppy of setUp() gives
        // [A:] with its root, type=removable and capacity=1457664, but no label or device line.
        conf += "\n[" + QString(d.letter).toUtf8() + ":]\n";
        conf += "root=" + d.hostRoot.toUtf8() + '\n';
        conf += "type=" + typeName(d.type).toUtf8() + '\n';
        if (!d.label.isEmpty())
            conf += "label=" + d.label.toUtf8() + '\n';
        if (d.capacity > 0)
            conf += "capacity=" + QByteArray::number(d.capacity) + '\n';
        if (!d.device.isEmpty())
            conf += "device=" + d.device.toUtf8() + '\n';
    }
    writeHostFile(platformConfPath(), conf);
    platform::Drives::load();
}

void TestMachine::addDrive(const platform::DriveInfo& drive)
{
    QList<platform::DriveInfo> list;
    // An entry with the same letter is dropped, so adding a drive twice replaces it and moves it
    // to the end of the table.
    for (const auto& d : drives_)
        if (d.letter != drive.letter)
            list.append(d);
    list.append(drive);
    setDrives(list);
}

void TestMachine::addDriveOn(QChar letter, const QString& hostRoot)
{
    platform::DriveInfo d;
    // The letter is kept as given, so pass a capital for hostDrive() to find it.
    d.letter = letter;
    d.hostRoot = hostRoot;
    addDrive(d);
}

QString TestMachine::addDrive(QChar letter, platform::DriveType type, qint64 capacity, const QString& label)
{
    platform::DriveInfo d;
    d.letter = letter.toUpper();
    // The counter gives each added drive a new folder, even for a repeated letter: adding D, then
    // D again, makes drive_d1 and drive_d2.
    d.hostRoot = dir_.path() + "/drive_" + QString(d.letter).toLower() + QString::number(++extraDrives_);
    d.type = type;
    d.capacity = capacity;
    d.label = label;
    mkpath(d.hostRoot);
    addDrive(d);
    return d.hostRoot;
}

QString TestMachine::writeHostFile(const QString& hostPath, const QByteArray& data)
{
    mkpath(QFileInfo(hostPath).absolutePath());
    QFile f(hostPath);
    // A short write counts as a failure too; throwing stops the test before it runs on a
    // half-written file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("test machine: cannot write " + hostPath.toStdString());
    return hostPath;
}

QString TestMachine::writeFile(const QString& winPath, const QByteArray& data)
{
    return writeHostFile(host(winPath), data);
}

QByteArray TestMachine::readHostFile(const QString& hostPath) const
{
    QFile f(hostPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray TestMachine::readFile(const QString& winPath) const { return readHostFile(host(winPath)); }

QStringList treeOf(const QString& hostDir)
{
    QStringList out;
    QDirIterator it(hostDir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        // A file "a.txt" holding "hi" becomes "/a.txt=hi", and an empty one "/a.txt=". Folders and
        // unreadable files have no "=", so the three cases stay distinct from an empty file.
        out << p.mid(hostDir.size()) + (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? "=" + f.readAll() : QString());
    }
    // The iterator promises no order; sorting makes two trees comparable with a plain ==.
    out.sort();
    return out;
}

QString TestMachine::makeHostDir(const QString& hostPath)
{
    mkpath(hostPath);
    return hostPath;
}

QString TestMachine::makeDir(const QString& winPath) { return makeHostDir(host(winPath)); }

QString TestMachine::host(const QString& winPath) const { return platform::toHost(winPath); }

} // namespace corvtest
