/*
 * Checks the lookup from a sound's name to a file, and what then reaches the player. Each playing
 * test writes files into a temporary folder, calls PlayWave or PlayVoiced with a list of folders,
 * and reads back what FakeServices recorded in `played`; an empty record means silence. Two
 * table-driven suites cover names and folder order, and single tests cover voicings, empty
 * folders, repeated beats and the cost of a lookup. The last test takes FileExists alone through
 * the kinds of things a path can lead to.
 */
#include "sound/PlayWave.h"

#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "CaseName.h"
#include "FakeServices.h"
#include "SoundFiles.h"
#include "sound/FileExists.h"

namespace {

// Runs on for the whole program, so a test that measures has to set it back to zero first.
std::atomic<int> foldersListed{0};

}  // namespace

// Every folder this test program lists goes through here, so a test can count them.
extern "C" DIR* opendir(const char* name) {
    // RTLD_NEXT finds the definition after this program's own, the C library's; calling opendir by
    // name here would recurse without end. Being static, the lookup is done once.
    static const auto real = reinterpret_cast<DIR* (*)(const char*)>(dlsym(RTLD_NEXT, "opendir"));
    // Counted before the call, so an attempt to list a folder that cannot be opened counts too.
    ++foldersListed;
    return real(name);
}

namespace {

using sound::FileExists;
using sound::PlayWave;

// The name is taken by const reference: PlayWave cannot change the caller's text.
static_assert(std::is_same_v<decltype(&PlayWave),
                             void (*)(platform::TickOutput&, const std::vector<std::string>&,
                                      const std::string&, const platform::TickTime&)>);

// One row of the name table. `what` labels failures and also goes through CaseName to become the
// test's name.
struct NameCase {
    const char* what;
    std::string name;
    std::vector<std::string> files;  // below the program folder
    const char* played;              // below the program folder; nullptr for silence
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a row instead of its
// raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

// GoogleTest builds a new fixture for each row, so neither files nor recorded ticks carry over
// from one row to the next.
class PlayWaveTest : public ::testing::TestWithParam<NameCase> {
  protected:
    TempFolder folder;
    FakeServices sys;
};

TEST_P(PlayWaveTest, PlaysTheFileOfThatNameOrStaysSilent) {
    const NameCase& c = GetParam();
    // The files are written without content: the lookup goes by name, and the fake output records
    // the path.
    for (const std::string& file : c.files) folder.Write(file, {});
    PlayWave(sys, {folder.Path()}, c.name, platform::TickTime{1234.5});
    if (c.played == nullptr) {
        EXPECT_TRUE(sys.played.empty()) << c.what;
    } else {
        // An ASSERT, because the lines below read played[0], which must exist.
        ASSERT_EQ(sys.played.size(), 1u) << c.what;
        // The parts are joined with no separator between them, so the folder's path has to bring
        // its own trailing slash.
        EXPECT_EQ(sys.played[0].path, folder.Path() + c.played) << c.what;
        EXPECT_EQ(sys.played[0].instantMs, 1234.5) << c.what;
    }
}

// The ending is added to whatever the name holds: "Klack.wav" needs "Klack.wav.wav", and the empty
// name finds ".wav". Five of the eight ways to write the ending in small and capital letters occur
// here. The rows that differ in case alone need a file system that tells case apart.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayWaveTest,
    ::testing::Values(
        NameCase{"a listed name", "Klack", {"Klack.wav"}, "Klack.wav"},
        NameCase{"no such file", "Klack", {"Holz.wav"}, nullptr},
        NameCase{"case matters", "klack", {"Klack.wav"}, nullptr},
        NameCase{"a listed ending in capitals", "beep", {"beep.WAV"}, "beep.WAV"},
        NameCase{"... below a folder", "sub/beep", {"sub/beep.Wav"}, "sub/beep.Wav"},
        NameCase{"... in mixed case", "beep", {"beep.wAv"}, "beep.wAv"},
        NameCase{"... with only the last letter a capital", "beep", {"beep.waV"}, "beep.waV"},
        NameCase{"the exact ending first", "beep", {"beep.WAV", "beep.wav"}, "beep.wav"},
        NameCase{"... but not another name", "beep", {"Beep.WAV"}, nullptr},
        NameCase{"a relative folder", "sub/click", {"sub/click.wav"}, "sub/click.wav"},
        NameCase{"a name ending in .wav", "Klack.wav", {"Klack.wav"}, nullptr},
        NameCase{"... which has its file", "Klack.wav", {"Klack.wav.wav"}, "Klack.wav.wav"},
        NameCase{"not trimmed", " Klack", {"Klack.wav"}, nullptr},
        NameCase{"spaces kept", " Klack", {" Klack.wav"}, " Klack.wav"},
        NameCase{"the empty name", "", {".wav"}, ".wav"},
        NameCase{"an absolute path stays below the folder", "/Klack", {"Klack.wav"}, "/Klack.wav"},
        NameCase{"a folder named like the sound", "x", {"x.wav/inside.wav"}, nullptr}),
    [](const auto& row) { return CaseName(row.param.what); });

// The plain voicing goes the plain way, as PlayWave does; any other is handed over with the
// tick, found as PlayWave finds it.
TEST(PlayVoicedTest, OnlyAVoicingOtherThanThePlainOneIsHandedOver) {
    TempFolder folder;
    folder.Write("beep.WAV", {});
    FakeServices sys;
    sound::PlayVoiced(sys, {folder.Path()}, "beep", platform::TickTime{10}, {});
    // A gain of 0.5 is enough to make the voicing differ from the plain one, even with no bell.
    sound::PlayVoiced(sys, {folder.Path()}, "beep", platform::TickTime{20}, {0.5, "", 1});
    // Here the gain is the plain 1, and the bell makes the difference.
    sound::PlayVoiced(sys, {folder.Path()}, "beep", platform::TickTime{30}, {1, "/b.wav", 0.7});
    sound::PlayVoiced(sys, {folder.Path()}, "none", platform::TickTime{40}, {0.5, "", 1});
    // Four calls but three ticks: "none" has no file, so its voicing is not handed over either.
    // The entries are therefore the calls at 10, 20 and 30 ms, in that order.
    ASSERT_EQ(sys.played.size(), 3u);
    for (const auto& tick : sys.played) EXPECT_EQ(tick.path, folder.Path() + "beep.WAV");
    EXPECT_FALSE(sys.played[0].voiced);
    EXPECT_TRUE(sys.played[1].voiced);
    EXPECT_EQ(sys.played[1].voicing.gain, 0.5);
    EXPECT_TRUE(sys.played[2].voiced);
    EXPECT_EQ(sys.played[2].voicing.bellPath, "/b.wav");
    EXPECT_EQ(sys.played[2].voicing.bellGain, 0.7);
    EXPECT_EQ(sound::FindSound({folder.Path()}, "beep"), folder.Path() + "beep.WAV");
    EXPECT_EQ(sound::FindSound({"", folder.Path()}, "none"), "");
}

// The user's own folder comes first, the program's second; files below "user/" and "program/".
struct FoldersCase {
    const char* what;
    std::string name;
    std::vector<std::string> files;
    const char* played;  // below the test's folder; nullptr for silence
};
void PrintTo(const FoldersCase& c, std::ostream* out) { *out << c.what; }

class PlayWaveFoldersTest : public ::testing::TestWithParam<FoldersCase> {};

// `played` carries the "user/" or "program/" prefix, so comparing paths also shows which folder
// won.
TEST_P(PlayWaveFoldersTest, PlaysFromTheFirstFolderThatHasTheSound) {
    const FoldersCase& c = GetParam();
    TempFolder folder;
    FakeServices sys;
    for (const std::string& file : c.files) folder.Write(file, {});
    PlayWave(sys, {folder.Path() + "user/", folder.Path() + "program/"}, c.name,
             platform::TickTime{5.0});
    if (c.played == nullptr) {
        EXPECT_TRUE(sys.played.empty()) << c.what;
    } else {
        ASSERT_EQ(sys.played.size(), 1u) << c.what;
        EXPECT_EQ(sys.played[0].path, folder.Path() + c.played) << c.what;
    }
}

// The folder outranks the spelling: "user/Klack.WAV" beats "program/Klack.wav", so the other
// spellings are tried in one folder before the next folder's exact ending. A match that is itself
// a folder does not end the search.
INSTANTIATE_TEST_SUITE_P(
    Folders, PlayWaveFoldersTest,
    ::testing::Values(
        FoldersCase{"the program's alone", "Klack", {"program/Klack.wav"}, "program/Klack.wav"},
        FoldersCase{"the user's alone", "Eigen", {"user/Eigen.wav"}, "user/Eigen.wav"},
        FoldersCase{"the user's over the program's",
                    "Klack",
                    {"user/Klack.wav", "program/Klack.wav"},
                    "user/Klack.wav"},
        FoldersCase{"... also with its ending in capitals",
                    "Klack",
                    {"user/Klack.WAV", "program/Klack.wav"},
                    "user/Klack.WAV"},
        FoldersCase{"a name of another case is another sound",
                    "Klack",
                    {"user/klack.wav", "program/Klack.wav"},
                    "program/Klack.wav"},
        FoldersCase{"a user's folder named like the sound",
                    "x",
                    {"user/x.wav/inside.wav", "program/x.wav"},
                    "program/x.wav"},
        FoldersCase{"neither", "Klack", {"user/Holz.wav", "program/Holz.wav"}, nullptr}),
    [](const auto& row) { return CaseName(row.param.what); });

TEST(PlayWaveCallsTest, AnEmptyFolderIsSkippedNotTakenAsTheWorkingFolder) {
    // Without a home there is no user's folder; the name must not be looked up on its own.
    TempFolder folder;
    FakeServices sys;
    const std::string path = folder.Write("Klack.wav", {});
    // The absolute path without its four characters ".wav". For "/t/Klack.wav" this is "/t/Klack":
    // joined to the empty folder it would name the existing file again, and the first call would
    // play it.
    const std::string stem = path.substr(0, path.size() - 4);
    PlayWave(sys, {"", folder.Path() + "program/"}, stem, platform::TickTime{1.0});
    EXPECT_TRUE(sys.played.empty());
    // The empty entry is passed over without ending the search, so the folder after it still gives
    // the sound.
    PlayWave(sys, {"", folder.Path()}, "Klack", platform::TickTime{2.0});
    ASSERT_EQ(sys.played.size(), 1u);
    EXPECT_EQ(sys.played[0].path, path);
}

// The file is missing, then present, then removed. One tick, at 2.0, shows that neither a miss nor
// a hit is remembered for the next beat.
TEST(PlayWaveCallsTest, EachBeatLooksAgainForTheFile) {
    TempFolder folder;
    FakeServices sys;
    PlayWave(sys, {folder.Path()}, "Klack", platform::TickTime{1.0});
    const std::string path = folder.Write("Klack.wav", {});
    PlayWave(sys, {folder.Path()}, "Klack", platform::TickTime{2.0});
    std::filesystem::remove(path);
    PlayWave(sys, {folder.Path()}, "Klack", platform::TickTime{3.0});
    ASSERT_EQ(sys.played.size(), 1u);
    EXPECT_EQ(sys.played[0].instantMs, 2.0);
}

TEST(PlayWaveCallsTest, LooksForTheEndingsSpellingsWithoutListingTheFolder) {
    // Listing a folder of thousands of sounds at every beat took a third of the frame rate.
    TempFolder folder;
    folder.Write("beep.WAV", {});
    FakeServices sys;
    // Reset after the file is written, so the setup cannot add to the count.
    foldersListed = 0;
    PlayWave(sys, {folder.Path()}, "beep", platform::TickTime{1.0});  // found in another spelling
    PlayWave(sys, {folder.Path()}, "Nichts",
             platform::TickTime{2.0});  // typed, with no file at all
    EXPECT_EQ(foldersListed, 0);
    ASSERT_EQ(sys.played.size(), 1u);
    EXPECT_EQ(sys.played[0].path, folder.Path() + "beep.WAV");
}

TEST(FileExistsTest, TrueOnlyForWhatOpensAsAFile) {
    TempFolder folder;
    const std::string file = folder.Write("file.wav", {1, 2, 3});
    const std::string empty = folder.Write("empty.wav", {});
    std::filesystem::create_directory(folder.Path() + "dir.wav");
    // Opening a FIFO for reading normally waits for a writer, so a FileExists that opened it in
    // blocking mode would hang this test.
    ASSERT_EQ(::mkfifo((folder.Path() + "fifo.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink(file, folder.Path() + "link.wav");
    std::filesystem::create_symlink(folder.Path() + "dir.wav", folder.Path() + "dirlink.wav");
    // The target is never created; making a symbolic link does not require it to exist.
    std::filesystem::create_symlink(folder.Path() + "gone.wav", folder.Path() + "dangling.wav");

    // Links are judged by what they lead to. A slash after a regular file's name asks for a
    // directory, so that open fails.
    const std::vector<std::pair<std::string, bool>> cases = {
        {file, true},
        {empty, true},
        {folder.Path() + "missing.wav", false},
        {folder.Path() + "dir.wav", false},
        {folder.Path() + "fifo.wav", true},  // opens without a writer; the player rejects it
        {folder.Path() + "link.wav", true},
        {folder.Path() + "dirlink.wav", false},
        {folder.Path() + "dangling.wav", false},
        {file + "/", false},
        {"", false},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the path tells which row it was.
    for (const auto& [path, exists] : cases) EXPECT_EQ(FileExists(path), exists) << path;
}

}  // namespace
