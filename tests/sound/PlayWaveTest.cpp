#include "sound/PlayWave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <type_traits>
#include <vector>

#include "CaseName.h"
#include "FakeServices.h"
#include "SoundFiles.h"
#include "app/Environment.h"
#include "sound/FileExists.h"

namespace {

// The name is taken by const reference: PlayWave cannot change the caller's text.
static_assert(
    std::is_same_v<decltype(&PlayWave), void (*)(platform::Services&, const std::string&, double)>);

struct NameCase {
    const char* what;
    std::string name;
    std::vector<std::string> files;  // below the program folder
    const char* played;              // below the program folder; nullptr for silence
};

class PlayWaveTest : public ::testing::TestWithParam<NameCase> {
  protected:
    void SetUp() override { AppPath = folder.Path(); }
    void TearDown() override { AppPath.clear(); }

    TempFolder folder;
    FakeServices sys;
};

TEST_P(PlayWaveTest, PlaysTheFileOfThatNameOrStaysSilent) {
    const NameCase& c = GetParam();
    for (const std::string& file : c.files) folder.Write(file, {});
    PlayWave(sys, c.name, 1234.5);
    if (c.played == nullptr) {
        EXPECT_TRUE(sys.played.empty()) << c.what;
    } else {
        ASSERT_EQ(sys.played.size(), 1u) << c.what;
        EXPECT_EQ(sys.played[0].path, AppPath + c.played) << c.what;
        EXPECT_EQ(sys.played[0].instantMs, 1234.5) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlayWaveTest,
    ::testing::Values(
        NameCase{"a listed name", "Klack", {"Klack.wav"}, "Klack.wav"},
        NameCase{"no such file", "Klack", {"Holz.wav"}, nullptr},
        NameCase{"case matters", "klack", {"Klack.wav"}, nullptr},
        NameCase{"a listed ending in capitals", "beep", {"beep.WAV"}, "beep.WAV"},
        NameCase{"... below a folder", "sub/beep", {"sub/beep.Wav"}, "sub/beep.Wav"},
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
    [](const auto& info) { return CaseName(info.param.what); });

TEST(PlayWaveCallsTest, EachBeatLooksAgainForTheFile) {
    TempFolder folder;
    AppPath = folder.Path();
    FakeServices sys;
    PlayWave(sys, "Klack", 1.0);
    const std::string path = folder.Write("Klack.wav", {});
    PlayWave(sys, "Klack", 2.0);
    std::filesystem::remove(path);
    PlayWave(sys, "Klack", 3.0);
    ASSERT_EQ(sys.played.size(), 1u);
    EXPECT_EQ(sys.played[0].instantMs, 2.0);
    AppPath.clear();
}

TEST(FileExistsTest, TrueOnlyForWhatOpensAsAFile) {
    TempFolder folder;
    const std::string file = folder.Write("file.wav", {1, 2, 3});
    const std::string empty = folder.Write("empty.wav", {});
    std::filesystem::create_directory(folder.Path() + "dir.wav");
    ASSERT_EQ(::mkfifo((folder.Path() + "fifo.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink(file, folder.Path() + "link.wav");
    std::filesystem::create_symlink(folder.Path() + "dir.wav", folder.Path() + "dirlink.wav");
    std::filesystem::create_symlink(folder.Path() + "gone.wav", folder.Path() + "dangling.wav");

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
    for (const auto& [path, exists] : cases) EXPECT_EQ(FileExists(path), exists) << path;
}

}  // namespace
