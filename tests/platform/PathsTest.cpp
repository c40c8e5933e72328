/*
 * Tests the listing of sound files, the XDG home folders and the canonical form of paths against
 * real files and real environment variables. The listing tests create empty files in a temporary
 * folder, which is removed at the end of the test, and compare the whole list, so that filtering
 * and order are checked together. Two pieces of process-wide state are changed on the way, Qt's
 * default locale and the environment. The locale goes back to C after each locale test, and the
 * environment is restored when a scope ends, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/Paths.h"

namespace {

// Creates the file empty, or empties one that exists. A failed ASSERT_TRUE returns from this
// helper alone: the failure is recorded, but the calling test goes on.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(ListFiles, WaveFilesOnlySortedWithoutRegardToCase) {
    QTemporaryDir folder;
    for (const char* name : {"Klack.wav", "beep.WAV", "Holz.wav", "a.b.wav", ".hidden.wav", "..wav",
                             ".wav", "notes.txt", "wav", "x.wavy"})
        Touch(folder.filePath(name));
    // A folder whose name fits must stay out of the list. Links are judged by what they point to:
    // link.wav leads to a file and is expected below, dirlink.wav leads to this folder and is not.
    ASSERT_TRUE(QDir(folder.path()).mkdir("x.wav"));
    ASSERT_TRUE(QFile::link(folder.filePath("Holz.wav"), folder.filePath("link.wav")));
    ASSERT_TRUE(QFile::link(folder.filePath("x.wav"), folder.filePath("dirlink.wav")));

    // ".wav" is the sound of the empty name; every other name starting with a dot is hidden.
    const auto names = platform::ListFiles({folder.path().toStdString()}, ".wav");
    // In byte order "Holz.wav" would come before "beep.WAV", since 'H' is 0x48 and 'b' is 0x62.
    EXPECT_EQ(names, (std::vector<std::string>{".wav", "a.b.wav", "beep.WAV", "Holz.wav",
                                               "Klack.wav", "link.wav"}));
}

TEST(ListFiles, TheEndingAloneIsListedInAnyCase) {
    QTemporaryDir folder;
    Touch(folder.filePath(".WAV"));
    // The exception for a name that is nothing but the ending holds for any case too, and the name
    // comes back as it is spelled on disk.
    EXPECT_EQ(platform::ListFiles({folder.path().toStdString()}, ".wav"),
              (std::vector<std::string>{".WAV"}));
}

struct Ordering {
    const char* locale;
    std::vector<std::string> names;
};

// Keeps failure messages to the locale; GoogleTest would otherwise have no short form for the row.
void PrintTo(const Ordering& ordering, std::ostream* out) { *out << ordering.locale; }

class ListFilesInLocale : public ::testing::TestWithParam<Ordering> {
  protected:
    // The default locale belongs to the whole process, so one left set here would change how later
    // tests sort.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ListFilesInLocale, SortAsTheLanguageDoesWithoutRegardToCaseThenByBytes) {
    // ListFiles takes no locale as an argument, so the default has to be set before the call.
    QLocale::setDefault(QLocale(GetParam().locale));
    QTemporaryDir folder;
    // The bytes c3 84 are "Ä" in UTF-8. The second escape ends at 'r' because that is no hex
    // digit; a letter from a to f there would be read as part of the escape.
    for (const char* name :
         {"Zed.wav", "\xc3\x84rger.wav", "klack.wav", "Bass.wav", "Klack.wav", "apfel.wav"})
        Touch(folder.filePath(QString::fromUtf8(name)));
    EXPECT_EQ(platform::ListFiles({folder.path().toStdString()}, ".wav"), GetParam().names);
}

// German and English sort "Ä" with "A", Swedish puts it after "Z". "Klack" and "klack" are equal
// but for case, so their bytes decide: 'K' is 0x4B, 'k' is 0x6B. The lambda names the tests by
// locale, which works because GoogleTest allows letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, ListFilesInLocale,
                         ::testing::Values(Ordering{"de_DE",
                                                    {"apfel.wav", "\xc3\x84rger.wav", "Bass.wav",
                                                     "Klack.wav", "klack.wav", "Zed.wav"}},
                                           Ordering{"en_US",
                                                    {"apfel.wav", "\xc3\x84rger.wav", "Bass.wav",
                                                     "Klack.wav", "klack.wav", "Zed.wav"}},
                                           Ordering{"sv_SE",
                                                    {"apfel.wav", "Bass.wav", "Klack.wav",
                                                     "klack.wav", "Zed.wav", "\xc3\x84rger.wav"}}),
                         [](const auto& row) { return std::string(row.param.locale); });

TEST(ListFiles, AFolderThatCannotBeListedGivesNothing) {
    QTemporaryDir folder;
    Touch(folder.filePath("file.wav"));
    EXPECT_TRUE(platform::ListFiles({folder.filePath("missing").toStdString()}, ".wav").empty());
    // A file given as the folder counts like a missing folder: an empty list, not an error.
    EXPECT_TRUE(platform::ListFiles({folder.filePath("file.wav").toStdString()}, ".wav").empty());
}

TEST(ListFiles, FoldersMakeOneSortedListWhereAnEarlierFolderHidesTheSameName) {
    QTemporaryDir user, program;
    for (const char* name : {"Klack.WAV", "eigen.wav", "holz.wav", ".hidden.wav"})
        Touch(user.filePath(name));
    for (const char* name : {"Klack.wav", "Holz.wav", "Piep.wav", "Rand.wav", ".wav"})
        Touch(program.filePath(name));
    // The user's folder comes first and wins. Its "Klack.WAV" hides the program's "Klack.wav", so
    // the ending is compared without regard to case while the rest of the name must match exactly.
    const std::vector<std::string> names =
        platform::ListFiles({user.path().toStdString(), "", program.path().toStdString()}, ".wav");
    // "holz" and "Holz" are two sounds, since a sound's name is looked up as typed.
    EXPECT_EQ(names, (std::vector<std::string>{".wav", "eigen.wav", "Holz.wav", "holz.wav",
                                               "Klack.WAV", "Piep.wav", "Rand.wav"}));
    // A folder of its own keeps two spellings of one ending, as one folder always has.
    Touch(program.filePath("Piep.WAV"));
    EXPECT_EQ(platform::ListFiles({program.path().toStdString()}, ".wav"),
              (std::vector<std::string>{".wav", "Holz.wav", "Klack.wav", "Piep.WAV", "Piep.wav",
                                        "Rand.wav"}));
}

// Sets an environment variable for one scope, or unsets it for a null value.
class ScopedEnv {
  public:
    // The old value is copied before the variable is changed, because setenv and unsetenv may
    // invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Tells a variable that was unset from one that was set but empty, and brings back whichever
    // it was.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Kept as a pointer, not copied, so the name must outlive this object.
    const char* name_;
    // Holds no value when the variable was unset before.
    std::optional<std::string> old_;
};

// `lookup` takes $`variable` when it is an absolute path, else $HOME/`fallback`.
void ExpectXdgHome(const char* variable, std::string (*lookup)(), const std::string& fallback) {
    const std::string anna = "/home/anna/" + fallback;
    // A null pointer means the variable is unset for that row. For example, "relative/data" with
    // HOME at /home/anna and the fallback ".config" gives "/home/anna/.config". In the last three
    // rows neither variable is an absolute path, and the result is empty.
    const struct {
        const char* set;
        const char* home;
        std::string result;
    } rows[] = {
        {"/data/home", "/home/anna", "/data/home"},
        {nullptr, "/home/anna", anna},
        {"", "/home/anna", anna},
        {"relative/data", "/home/anna", anna},  // ignored, as XDG says
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
        {"relative/data", nullptr, ""},
    };
    // Both objects are destroyed at the end of each turn, so a row starts from the original
    // environment. The lookup runs after they are set and must read the variables anew, since a
    // result kept from an earlier row would fail a later one.
    for (const auto& row : rows) {
        const ScopedEnv set(variable, row.set);
        const ScopedEnv home("HOME", row.home);
        EXPECT_EQ(lookup(), row.result) << variable << "=" << (row.set ? row.set : "(unset)")
                                        << ", " << (row.home ? row.home : "(unset)");
    }
}

TEST(UserDataHome, TakesAnAbsoluteXdgDataHomeElseTheHomesLocalShare) {
    ExpectXdgHome("XDG_DATA_HOME", platform::UserDataHome, ".local/share");
}

TEST(UserConfigHome, TakesAnAbsoluteXdgConfigHomeElseTheHomesConfig) {
    ExpectXdgHome("XDG_CONFIG_HOME", platform::UserConfigHome, ".config");
}

TEST(LongPath, ExistingPathsComeBackCanonicalOthersEmpty) {
    QTemporaryDir folder;
    Touch(folder.filePath("Real.wav"));
    // The temporary folder may itself lie behind a symbolic link, so the expected path is built
    // from its resolved form. The "/./" in the argument below has to disappear as well.
    const std::string canonical = QDir(folder.path()).canonicalPath().toStdString() + "/Real.wav";
    EXPECT_EQ(platform::GetLongPathName(folder.path().toStdString() + "/./Real.wav"), canonical);
    EXPECT_EQ(platform::GetLongPathName(folder.path().toStdString() + "/missing.exe"), "");
    EXPECT_EQ(platform::GetLongPathName(""), "");
}
