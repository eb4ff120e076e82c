// Walk listings (links left out) and the look-up cache of commands that resolve many paths.
#include "support/TestMachine.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

using namespace platform;
using WalkTest = corvtest::MachineTest;

TEST_F(WalkTest, WalksListNoLinksOfAnyKindWhileFileListsKeepThem)
{
    const QString a = machine.writeFile("C:\\W\\a\\photo.jpg", "picture");
    machine.writeFile("C:\\W\\b\\own.jpg", "x");
    const QString b = QFileInfo(a).absolutePath() + "/../b/";
    ASSERT_TRUE(QFile::link(a, b + "photo.jpg"));                 // a link to a file
    ASSERT_TRUE(QFile::link(b + "gone.jpg.target", b + "gone.jpg")); // a broken link
    ASSERT_TRUE(QFile::link(QFileInfo(a).absolutePath(), b + "folderlink"));

    const auto walked = readWalkFolder("C:\\W\\b\\", "*.jpg");
    ASSERT_TRUE(walked.has_value());
    EXPECT_EQ(walked->files, QStringList({"own.jpg"}));
    EXPECT_TRUE(walked->folders.isEmpty());
    // The same read by host path, as a walk's worker does it.
    const auto byHost = WalkReader("*.jpg").read(toHost("C:\\W\\b\\"));
    ASSERT_TRUE(byHost.has_value());
    EXPECT_EQ(byHost->files, walked->files);
    EXPECT_EQ(byHost->identity, walked->identity);
    EXPECT_FALSE(WalkReader("*").read(toHost("C:\\W\\") + "/none").has_value());

    // A file list shows what the folder holds, links included.
    EXPECT_EQ(listFiles("C:\\W\\b\\", "*.jpg"), QStringList({"gone.jpg", "own.jpg", "photo.jpg"}));
}

TEST_F(WalkTest, ExtensionPatternsMatchTheLastExtensionWithoutCase)
{
    const QString pics = "*.dib;*.bmp;*.jpg;*.jpeg;*.pcx";
    const struct {
        const char* name;
        bool match;
    } cases[] = {{"a.JPG", true}, {"a.b.Jpeg", true}, {".jpg", true}, {"a.jpg.txt", false}, {"ajpg", false},
                 {"a.jpe", false}, {"a.", false}, {"x.PcX", true}};
    for (const auto& c : cases)
        EXPECT_EQ(matchesPattern(c.name, pics), c.match) << c.name;
    EXPECT_TRUE(matchesPattern("anything", "*"));
    EXPECT_TRUE(matchesPattern("pic1.jpg", "pic?.jpg;*.bmp"));
}

TEST_F(WalkTest, LookupCacheRespellsAsTheLayerDoesAndListsEachFolderOnce)
{
    machine.writeFile("C:\\Pics\\Beach.jpg", "12345");
    machine.writeFile("C:\\Pics\\sub\\x.bmp", "1");
    const QStringList paths = {"C:\\pics\\BEACH.JPG", "C:\\Pics\\Beach.jpg", "C:\\PICS\\missing.jpg", "c:\\pics\\SUB\\X.BMP",
                               "C:\\Nowhere\\a.jpg", "C:\\Pics\\", "C:\\", "Q:\\x.jpg"};
    QStringList plain, plainHosts;
    for (const QString& p : paths)
        plain << spelledAsOnDisk(p);
    for (const QString& p : paths.mid(0, 7))
        plainHosts << toHost(p);
    QStringList cached, cachedHosts;
    {
        const LookupCache cache;
        for (const QString& p : paths)
            cached << spelledAsOnDisk(p);
        for (const QString& p : paths.mid(0, 7))
            cachedHosts << toHost(p);
        EXPECT_EQ(FileLen("C:\\Pics\\Beach.jpg"), 5);
        EXPECT_FALSE(fileExists("C:\\PICS\\BEACH.JPG"));
        // Listed once: a file made meanwhile is not seen by the command's look-ups.
        machine.writeFile("C:\\Pics\\Late.jpg", "x");
        EXPECT_EQ(spelledAsOnDisk("C:\\Pics\\LATE.JPG"), "C:\\Pics\\LATE.JPG");
    }
    EXPECT_EQ(cached, plain);
    EXPECT_EQ(cachedHosts, plainHosts);
    // Once the command has ended, look-ups see the drive as it is.
    EXPECT_EQ(spelledAsOnDisk("C:\\Pics\\LATE.JPG"), "C:\\Pics\\Late.jpg");
    EXPECT_EQ(ignoreErrors([] {
                  const LookupCache cache;
                  toHost("Q:\\x.jpg");
              }),
              err::DeviceUnavailable);
}
