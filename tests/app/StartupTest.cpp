/*
 * Checks, inside the test process, the global strings that start-up fills from the environment and
 * the executable's place, and the sound list built from the wave files of two folders. The parts
 * share the globals AppPath and UserSoundPath, so the fixture sets both before it fills a list and
 * clears them afterwards. The real window code runs against fake services and temporary folders.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FakeServices.h"
#include "TestWindow.h"
#include "app/AppModul.h"
#include "app/Commands.h"
#include "app/Environment.h"

TEST(Environment, ValuesAfterStartUp) {
    QTemporaryDir data;
    // qgetenv gives an empty array both for an unset and for an empty variable; this flag tells
    // them apart when the old state is put back.
    const bool dataSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    InitEnvironment();
    // Restored before the first ASSERT, which could leave the test early and hand the temporary
    // folder on to later tests.
    if (dataSet) {
        qputenv("XDG_DATA_HOME", oldData);
    } else {
        qunsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(UserSoundPath, data.path().toStdString() + "/ruravove/");
    UserSoundPath.clear();
    InitTitleAndIni();
    const QString exeFolder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    EXPECT_EQ(AppPath, exeFolder.toStdString() + "/");
    EXPECT_EQ(ExeName, "app_test");
    EXPECT_EQ(AppTitle, "Velkor's Ruravove");
    EXPECT_EQ(CrLf, "\r\n");
    // back() on an empty string is undefined, hence the ASSERT before it.
    for (const std::string* folder : {&WinDir, &SysDir, &TempDir}) {
        ASSERT_FALSE(folder->empty());
        EXPECT_EQ(folder->back(), '/');
    }
    EXPECT_EQ(WinIni, WinDir + "Win.ini");
    // No long form of ".../app_test.exe" exists, so the path is re-cased and ends in ".ini".
    EXPECT_EQ(IniFile,
              LongPathName(AppPath + "app_test.exe").substr(0, IniFile.size() - 3) + "ini");
    // The comparison above uses LongPathName on its expected side as well; this one pins the
    // actual spelling, app_test turned into App_Test.
    EXPECT_TRUE(IniFile.ends_with("/App_Test.ini")) << IniFile;
}

class SoundList : public ::testing::Test {
  protected:
    // The items for the program's folder and the user's own (none when it is not given).
    QStringList Fill(const QTemporaryDir& folder, const QString& user = {}) {
        AppPath = folder.path().toStdString() + "/";
        UserSoundPath = user.isEmpty() ? std::string() : user.toStdString() + "/";
        TestWindow window(sys);
        FillSoundList(window);
        // Holds for every list, even one that is empty or has no Klack item, so the text shown
        // does not depend on the items.
        EXPECT_EQ(window.Combo1->currentText(), "Klack");
        QStringList items;
        for (int i = 0; i < window.Combo1->count(); ++i) items << window.Combo1->itemText(i);
        AppPath.clear();
        UserSoundPath.clear();
        return items;
    }
    // Outlives each window that Fill builds on it, since those are local to the call.
    FakeServices sys;
};

// Returns void because ASSERT_TRUE needs that; a failure ends this function but not the calling
// test.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The extension matches in either case and only the last one is cut, so a.b.wav gives "a.b".
// Sorting ignores case too: by character code "Holz" would come before "beep".
TEST_F(SoundList, HoldsTheWaveFilesOfTheProgramFolderByName) {
    QTemporaryDir folder;
    for (const char* name :
         {"Klack.wav", "beep.WAV", "Holz.wav", "a.b.wav", ".hidden.wav", "x.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder whose name ends in .wav must not become an item.
    ASSERT_TRUE(QDir(folder.path()).mkdir("x.wav"));
    EXPECT_EQ(Fill(folder), (QStringList{"a.b", "beep", "Holz", "Klack"}));
}

TEST_F(SoundList, AFileNamedDotWavAloneAddsAnEmptyItem) {
    QTemporaryDir folder;
    Touch(folder.filePath(".wav"));
    EXPECT_EQ(Fill(folder), (QStringList{""}));
}

// Klack.wav and the user's Klack.WAV share the name Klack and give one item; the rest of both
// folders is sorted together, not one folder after the other.
TEST_F(SoundList, HoldsTheUsersOwnSoundsAmongTheProgramsOnceEach) {
    QTemporaryDir program, data;
    for (const char* name : {"Klack.wav", "Holz.wav", "Piep.wav"}) Touch(program.filePath(name));
    const QString user = data.filePath("ruravove");
    ASSERT_TRUE(QDir().mkpath(user));
    for (const char* name : {"Klack.WAV", "eigen.wav", "Zimbel.wav"}) Touch(user + "/" + name);
    EXPECT_EQ(Fill(program, user), (QStringList{"eigen", "Holz", "Klack", "Piep", "Zimbel"}));
    // Without the user's folder the list is the program's alone, and nothing was written.
    EXPECT_EQ(Fill(program, data.filePath("missing")), (QStringList{"Holz", "Klack", "Piep"}));
    EXPECT_FALSE(QFileInfo::exists(data.filePath("missing")));
}

TEST_F(SoundList, IsEmptyForAFolderWithoutWaveFiles) {
    QTemporaryDir folder;
    EXPECT_TRUE(Fill(folder).isEmpty());
    QTemporaryDir gone;
    gone.remove();
    EXPECT_TRUE(Fill(gone).isEmpty());
}
