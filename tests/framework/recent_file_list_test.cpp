/*
 * Checks the order, the limit, the storage and the menu texts of the list of recently used files.
 * The fixture works on real QSettings under a name of its own and empties them before and after
 * each test, so entries cannot leak from one test to the next. Paths() turns a list into plain
 * strings for comparison, and the last test needs no settings at all.
 */
#include "framework/recent_file_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

namespace vorlane::framework {
namespace {

class RecentFiles : public testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // This wipes all that is stored under the two names, not just the recent files. The lists in
    // the tests must be built with the same names, or their entries would survive.
    static void Clear() { QSettings(kOrganisation, kApplication).clear(); }

    static inline const QString kOrganisation =
        QStringLiteral("Local AppWizard-Generated Applications");
    static inline const QString kApplication = QStringLiteral("quillet-test");
};

QStringList Paths(const RecentFileList& list) {
    QStringList paths;
    for (int i = 0; i < list.Count(); ++i) {
        paths << list.Path(i);
    }
    return paths;
}

TEST_F(RecentFiles, NewestFirstAtMostFourAndNoRepeats) {
    RecentFileList list(kOrganisation, kApplication, 4);
    for (const char* path : {"/d/1.iso", "/d/2.iso", "/d/3.iso", "/d/4.iso", "/d/5.iso"}) {
        list.Add(QString::fromLatin1(path));
    }
    // Five paths went into a list of four, so the oldest, "/d/1.iso", has dropped off the end.
    EXPECT_EQ(Paths(list), (QStringList{"/d/5.iso", "/d/4.iso", "/d/3.iso", "/d/2.iso"}));
    // A path that is already listed moves to the front, here from index 2, and the count stays at
    // four.
    list.Add(QStringLiteral("/d/3.iso"));
    EXPECT_EQ(Paths(list), (QStringList{"/d/3.iso", "/d/5.iso", "/d/4.iso", "/d/2.iso"}));
    list.Remove(1);
    EXPECT_EQ(Paths(list), (QStringList{"/d/3.iso", "/d/4.iso", "/d/2.iso"}));
}

TEST_F(RecentFiles, KeptInTheSettingsBetweenRuns) {
    {
        RecentFileList list(kOrganisation, kApplication, 4);
        list.Add(QStringLiteral("/d/a.iso"));
        list.Add(QStringLiteral("/d/b.iso"));
    }
    QSettings settings(kOrganisation, kApplication);
    // The stored keys count from 1 while the list counts from 0, so File1 is the newest entry,
    // index 0.
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/d/b.iso"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString(),
              QStringLiteral("/d/a.iso"));
    RecentFileList next(kOrganisation, kApplication, 4);
    next.Load();
    EXPECT_EQ(Paths(next), (QStringList{"/d/b.iso", "/d/a.iso"}));
    next.Remove(0);
    // After the first removal "/d/a.iso" has moved up to index 0, so the same index empties the
    // list.
    next.Remove(0);
    QSettings after(kOrganisation, kApplication);
    // The list is still alive here, so the removal must already have reached the settings, stale
    // key included.
    EXPECT_FALSE(after.contains(QStringLiteral("Recent File List/File1")));
}

TEST_F(RecentFiles, MenuTextNumbersTheEntries) {
    RecentFileList list(kOrganisation, kApplication, 4);
    list.Add(QStringLiteral("/data/far/away/folders/of/records/Q&A.iso"));
    list.Add(QDir::current().filePath(QStringLiteral("TEST1.ISO")));
    EXPECT_EQ(list.MenuText(0, QDir::currentPath()), QStringLiteral("&1 TEST1.ISO"));
    // The "&" of the file name is doubled, because a single one would mark an access key in the
    // menu.
    EXPECT_EQ(list.MenuText(1, QDir::currentPath()),
              QStringLiteral("&2 /data/.../of/records/Q&&A.iso"));
}

TEST(AbbreviatePath, KeepsTheFirstFolderAndTheName) {
    struct Case {
        QString path;
        QString shown;
    };
    // The limit is 30 characters. "/home/.../2024/march/TEST1.ISO" is exactly 30 and keeps two
    // folders. With the 27-character name, "/home/.../" would make 37, so the name stands alone,
    // and a name that is itself longer than 30 is not cut.
    const Case cases[] = {
        {"/data/TEST1.ISO", "/data/TEST1.ISO"},
        {"/home/user/catalogue/2024/march/TEST1.ISO", "/home/.../2024/march/TEST1.ISO"},
        {"/home/user/catalogue/2024/march/a-very-long-name.iso", "/home/.../a-very-long-name.iso"},
        {"/home/user/catalogue/2024/march/name-longer-than-thirty.iso",
         "name-longer-than-thirty.iso"},
        {"/home/user/catalogue/a-name-that-is-longer-than-thirty.iso",
         "a-name-that-is-longer-than-thirty.iso"},
        {"/exactly/thirty/characters.iso", "/exactly/thirty/characters.iso"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecentFileList::AbbreviatePath(c.path, 30), c.shown) << c.path.toStdString();
    }
}

}  // namespace
}  // namespace vorlane::framework
