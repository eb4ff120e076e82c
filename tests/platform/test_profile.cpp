// The profile engine: the system's INI semantics, encodings, damaged files, atomic locked writes.
#include "TestMachine.h"

#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace platform;
using corvtest::MachineTest;

namespace {

class ProfileTest : public MachineTest {
protected:
    QString path() const { return machine.hostProgramDir() + "/corvala.ini"; }
    void put(const QByteArray& bytes) { machine.writeHostFile(path(), bytes); }
    QByteArray bytes() const { return machine.readHostFile(path()); }
    ino_t inode() const
    {
        struct stat st;
        return ::stat(QFile::encodeName(path()).constData(), &st) == 0 ? st.st_ino : 0;
    }
    static constexpr const char* kIni = "C:\\Corvala\\corvala.ini";
};

TEST_F(ProfileTest, ReadsWithoutRegardToCaseAndTrimsValues)
{
    put("; settings\r\n[Tessaly]\r\n  SlideInterval =  5  \r\nEmpty=\r\n[Package]\r\nName=x\r\n");
    EXPECT_EQ(hostProfileRead("TESSALY", "slideinterval", "d", path()), "5");
    EXPECT_EQ(hostProfileRead("tessaly", "Empty", "d", path()), "");
    EXPECT_EQ(hostProfileRead("Tessaly", "Name", "d", path()), "d"); // other section's key
    EXPECT_EQ(hostProfileRead("Nothing", "Name", "d", path()), "d");
    EXPECT_EQ(hostProfileRead("Tessaly", "Name", "d", path() + ".missing"), "d");
    EXPECT_EQ(profileSectionKeys("Tessaly", "C:\\Corvala\\CORVALA.INI"), QStringList({"SlideInterval", "Empty"}));
    // The drive-path form resolves the name without regard to case and cuts to the buffer.
    EXPECT_EQ(GetPrivateProfileString("Package", "Name", "", "C:\\Corvala\\CORVALA.INI"), "x");
    put("[Tessaly]\r\nLastOpenedFile=C:\\Pictures\\beach.jpg\r\n");
    EXPECT_EQ(GetPrivateProfileString("Tessaly", "LastOpenedFile", "", "C:\\Corvala\\corvala.ini", 6), "C:\\Pi");
}

TEST_F(ProfileTest, WriteReplacesInPlaceAndKeepsEveryOtherLine)
{
    put("; my notes\r\n[Tessaly]\r\nStretchImages = True\r\nUnknownKey=keep me\r\n\r\n[Package]\r\nName=old\r\n");
    ASSERT_TRUE(hostProfileWrite("tessaly", "STRETCHIMAGES", "False", path()));
    EXPECT_EQ(bytes(), "; my notes\r\n[Tessaly]\r\nStretchImages=False\r\nUnknownKey=keep me\r\n\r\n[Package]\r\nName=old\r\n");
}

TEST_F(ProfileTest, MissingKeySectionAndFileAreCreatedInTheirPlace)
{
    ASSERT_TRUE(hostProfileWrite("Tessaly", "A", "1", path())); // no file yet
    EXPECT_EQ(bytes(), "[Tessaly]\r\nA=1\r\n");
    put("[Tessaly]\nA=1\n\n[Package]\nName=p"); // LF only, no final line end
    ASSERT_TRUE(hostProfileWrite("Tessaly", "B", "2", path()));
    ASSERT_TRUE(hostProfileWrite("Other", "C", "3", path()));
    EXPECT_EQ(bytes(), "[Tessaly]\r\nA=1\r\nB=2\r\n\r\n[Package]\r\nName=p\r\n[Other]\r\nC=3\r\n");
    ASSERT_TRUE(hostProfileDelete("TESSALY", "a", path()));
    EXPECT_EQ(hostProfileRead("Tessaly", "A", "gone", path()), "gone");
    EXPECT_TRUE(hostProfileDelete("Tessaly", "NotThere", path()));
}

TEST_F(ProfileTest, EncodingsReadAndWrite)
{
    // Windows-1252 bytes (not valid UTF-8) read as such and stay 1252 when everything fits.
    put("[Tessaly]\r\nFile=caf\xE9 \x80\r\n");
    EXPECT_EQ(hostProfileRead("Tessaly", "File", "", path()), QString::fromUtf8("café €"));
    ASSERT_TRUE(hostProfileWrite("Tessaly", "Other", QString::fromUtf8("naïve"), path()));
    EXPECT_EQ(bytes(), "[Tessaly]\r\nFile=caf\xE9 \x80\r\nOther=na\xEFve\r\n");
    // A character outside 1252 turns the whole file into UTF-8, old values intact.
    ASSERT_TRUE(hostProfileWrite("Tessaly", "Name", QString::fromUtf8("写真"), path()));
    EXPECT_EQ(bytes(), QByteArray("[Tessaly]\r\nFile=café €\r\nOther=naïve\r\nName=写真\r\n"));
    EXPECT_EQ(hostProfileRead("Tessaly", "File", "", path()), QString::fromUtf8("café €"));
    EXPECT_EQ(hostProfileRead("Tessaly", "Name", "", path()), QString::fromUtf8("写真"));
}

TEST_F(ProfileTest, DamagedFileReadsAsMissingAndKeepsItsBytesOnWrite)
{
    static const char raw[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR[Tessaly]\0A=1\xFF\xFE";
    const QByteArray junk(raw, sizeof(raw) - 1);
    put(junk);
    EXPECT_EQ(hostProfileRead("Tessaly", "A", "def", path()), "def");
    ASSERT_TRUE(hostProfileWrite("Tessaly", "A", "2", path()));
    EXPECT_EQ(hostProfileRead("Tessaly", "A", "def", path()), "2");
    // Every byte of the old content is still there, line by line.
    QByteArray kept = bytes();
    for (const QByteArray& piece : {QByteArray("\x89PNG"), QByteArray("\x1A"), QByteArray("\0\0\0", 3),
                                    QByteArray("IHDR[Tessaly]\0A=1\xFF\xFE", 19)})
        EXPECT_TRUE(kept.contains(piece)) << piece.toHex().constData();
}

TEST_F(ProfileTest, RefusedWritesChangeNothing)
{
    put("[Tessaly]\r\nA=1\r\n");
    const QByteArray before = bytes();
    EXPECT_FALSE(hostProfileWrite("Tessaly", "A", "x\r\n[Evil]", path()));
    EXPECT_FALSE(hostProfileWrite("Tessaly", "K=ey", "1", path()));
    EXPECT_FALSE(hostProfileWrite("", "A", "1", path()));
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    EXPECT_FALSE(hostProfileWrite("Tessaly", "A", "2", path()));
    EXPECT_FALSE(WritePrivateProfileString("Tessaly", "A", "2", "Q:\\nodrive.ini"));
    EXPECT_EQ(bytes(), before);
}

TEST_F(ProfileTest, SeesChangesMadeBehindItsBack)
{
    put("[S]\r\nK=aaaa\r\n");
    EXPECT_EQ(hostProfileRead("S", "K", "", path()), "aaaa");
    // Same size, rewritten in place (same inode).
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(7);
    f.write("bbbb");
    f.close();
    EXPECT_EQ(hostProfileRead("S", "K", "", path()), "bbbb");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing)
{
    // Each write takes the lock on its own descriptor, so threads contend like processes.
    constexpr int kWriters = 4, kKeys = 40;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int k = 0; k < kKeys; ++k)
                hostProfileWrite("S", QStringLiteral("K%1_%2").arg(w).arg(k), QString::number(k), path());
        });
    for (auto& t : writers)
        t.join();
    EXPECT_EQ(profileSectionKeys("S", "C:\\Corvala\\corvala.ini").size(), kWriters * kKeys);
}

TEST_F(ProfileTest, BatchGivesTheSameFileWithOneReplacement)
{
    struct Op {
        const char *section, *key, *value; // value null: delete
    } ops[] = {
        {"tessaly", "A", "2"},  {"Tessaly", "New", "n"}, {"Fresh", "C", "4"}, {"Tessaly", "D", nullptr},
        {"Tessaly", "A", "3"},  {"fresh", "E", "5"},     {"Tessaly", "D", "back"}, {"Tessaly", "Gone", nullptr},
        {"Package", "Name", "p"},
    };
    const QByteArray start = "; notes\r\n[Tessaly]\r\n A = 1\r\nD=x\r\nUnknown=keep\r\n\r\n[Package]\r\nName=p\r\n";
    // The same changes one by one, as the reference.
    const QString plain = machine.hostProgramDir() + "/plain.ini";
    machine.writeHostFile(plain, start);
    for (const Op& op : ops)
        op.value ? hostProfileWrite(op.section, op.key, op.value, plain) : hostProfileDelete(op.section, op.key, plain);

    put(start);
    const ino_t before = inode();
    {
        ProfileBatch batch(kIni);
        ProfileBatch joined(kIni); // a second batch on the file adds to the first
        for (const Op& op : ops)
            EXPECT_TRUE(op.value ? WritePrivateProfileString(op.section, op.key, op.value, kIni)
                                 : DeletePrivateProfileKey(op.section, op.key, kIni));
        EXPECT_TRUE(joined.commit());
        // Pending values are read back; the file itself is untouched until the commit.
        EXPECT_EQ(GetPrivateProfileString("Tessaly", "A", "", kIni), "3");
        EXPECT_EQ(hostProfileRead("Fresh", "E", "", path()), "5");
        EXPECT_EQ(profileSectionKeys("Tessaly", kIni), QStringList({"A", "Unknown", "New", "D"}));
        EXPECT_EQ(bytes(), start);
        EXPECT_EQ(inode(), before);
        EXPECT_TRUE(batch.commit());
        EXPECT_EQ(bytes(), machine.readHostFile(plain));
        // After the commit writes go straight to the file again.
        ASSERT_TRUE(WritePrivateProfileString("Tessaly", "A", "4", kIni));
        EXPECT_EQ(hostProfileRead("Tessaly", "A", "", path()), "4");
        EXPECT_NE(bytes(), machine.readHostFile(plain));
    }
    // Nothing changed: nothing is written.
    const ino_t last = inode();
    {
        ProfileBatch batch(kIni);
        WritePrivateProfileString("Tessaly", "A", "4", kIni);
    }
    EXPECT_EQ(inode(), last);
}

TEST_F(ProfileTest, BatchKeepsWhatAnotherWriterChangedMeanwhile)
{
    put("[S]\r\nMine=0\r\nTheirs=0\r\n");
    {
        ProfileBatch batch(kIni);
        ASSERT_TRUE(WritePrivateProfileString("S", "Mine", "1", kIni));
        ASSERT_TRUE(WritePrivateProfileString("S", "Added", "a", kIni));
        // Another writer (its own lock, like a second process) changes other keys.
        std::thread other([&] {
            EXPECT_TRUE(hostProfileWrite("S", "Theirs", "2", path()));
            EXPECT_TRUE(hostProfileWrite("T", "Only", "t", path()));
            EXPECT_EQ(hostProfileRead("S", "Mine", "", path()), "0"); // not yet written
        });
        other.join();
        EXPECT_EQ(GetPrivateProfileString("S", "Theirs", "", kIni), "2");
        EXPECT_EQ(GetPrivateProfileString("S", "Mine", "", kIni), "1");
    }
    EXPECT_EQ(bytes(), "[S]\r\nMine=1\r\nTheirs=2\r\nAdded=a\r\n[T]\r\nOnly=t\r\n");
}

TEST_F(ProfileTest, BatchRefusesAtOnceAndReportsAFailedCommit)
{
    ASSERT_TRUE(hostProfileWrite("S", "A", "1", path())); // no refusal left from before
    ASSERT_EQ(profileWriteRefusal(), "");
    put("[S]\r\nA=1\r\n");
    const QByteArray before = bytes();
    {
        ProfileBatch batch(kIni);
        EXPECT_FALSE(WritePrivateProfileString("S", "A", "x\r\n[Evil]", kIni));
        EXPECT_FALSE(WritePrivateProfileString("S", "K=ey", "1", kIni));
        EXPECT_FALSE(WritePrivateProfileString("", "A", "1", kIni));
        EXPECT_FALSE(DeletePrivateProfileKey("S", "", kIni));
        EXPECT_EQ(GetPrivateProfileString("S", "A", "", kIni), "1");
        QFile::setPermissions(path(), QFileDevice::ReadOwner);
        // Refused with the system's reason, as a write outside a batch is.
        EXPECT_FALSE(WritePrivateProfileString("S", "A", "2", kIni));
        EXPECT_EQ(profileWriteRefusal(), "Permission denied");
        EXPECT_FALSE(DeletePrivateProfileKey("S", "A", kIni));
        EXPECT_EQ(profileWriteRefusal(), "Permission denied");
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(bytes(), before);
    // Accepted, but the file turns read-only before the commit: the commit reports it.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ProfileBatch batch(kIni);
    EXPECT_TRUE(WritePrivateProfileString("S", "A", "2", kIni));
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    EXPECT_FALSE(batch.commit());
    EXPECT_FALSE(batch.commit());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", kIni), "1");
    // A path that cannot be used makes no batch: writes fail as before.
    ProfileBatch none("Q:\\nodrive.ini");
    EXPECT_FALSE(WritePrivateProfileString("S", "A", "2", "Q:\\nodrive.ini"));
}

TEST_F(ProfileTest, KeysAddedInABatchStandAtTheEndOfTheirSectionsFirstBlock)
{
    // [A] stands twice; its new keys go to its first block, above the blank separator.
    put("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[A]\r\nz=3\r\n");
    {
        ProfileBatch batch(kIni);
        for (const char* k : {"n1", "n2", "n3"})
            ASSERT_TRUE(WritePrivateProfileString("a", k, "v", kIni));
        ASSERT_TRUE(WritePrivateProfileString("B", "m", "w", kIni));
        ASSERT_TRUE(WritePrivateProfileString("C", "c1", "1", kIni));
        ASSERT_TRUE(WritePrivateProfileString("C", "c2", "2", kIni));
        ASSERT_TRUE(WritePrivateProfileString("A", "N2", "changed", kIni)); // an added key changes in place
        ASSERT_TRUE(WritePrivateProfileString("A", "Z", "4", kIni));        // a key of the second block
        EXPECT_EQ(profileSectionKeys("A", kIni), QStringList({"x", "n1", "n2", "n3", "z"}));
        EXPECT_EQ(GetPrivateProfileString("A", "n2", "", kIni), "changed");
    }
    EXPECT_EQ(bytes(), "[A]\r\nx=1\r\nn1=v\r\nn2=changed\r\nn3=v\r\n\r\n[B]\r\ny=2\r\nm=w\r\n[A]\r\nz=4\r\n"
                       "[C]\r\nc1=1\r\nc2=2\r\n");
    EXPECT_EQ(profileSectionKeys("A", kIni), QStringList({"x", "n1", "n2", "n3", "z"}));
    EXPECT_EQ(profileSectionKeys("C", kIni), QStringList({"c1", "c2"}));
}

TEST_F(ProfileTest, TheLockLivesInTheUsersRuntimeFolder)
{
    put("[S]\r\nA=1\r\n");
    ASSERT_TRUE(hostProfileWrite("S", "A", "2", path()));
    {
        ProfileBatch batch(kIni);
        ASSERT_TRUE(WritePrivateProfileString("S", "B", "3", kIni));
    }
    // Nothing but the settings file beside it.
    EXPECT_EQ(QDir(machine.hostProgramDir()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"corvala.ini"}));
    const QDir locks(machine.hostRuntimeDir() + "/corvala/locks");
    EXPECT_EQ(locks.entryList(QDir::Files).size(), 1);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(locks.path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProfileTest, BareFileNameMeansTheWindowsFolder)
{
    machine.writeHostFile(machine.hostDrive('C') + "/WINDOWS/win.ini", "[Desktop]\r\nPattern=(None)\r\n");
    EXPECT_EQ(GetPrivateProfileString("Desktop", "Pattern", "", "WIN.INI"), "(None)");
}

} // namespace
