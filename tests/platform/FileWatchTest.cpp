/*
 * Checks FileWatch on real files in a temporary folder: Watch names one file, and Wait then
 * returns true for a change to it and false when it times out or another thread calls Wake. Since
 * false has two causes, the Wake tests also measure the time to tell them apart.
 */
#include "platform/FileWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "CaseName.h"
#include "SoundFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

// The stream is a temporary, closed at the end of the statement, so the text is in the file when
// this returns.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct ChangeCase {
    const char* what;
    std::function<void(const std::string& folder)> change;  // of the file "t.wav" in `folder`
    bool told;
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class FileWatchChanges : public ::testing::TestWithParam<ChangeCase> {};

// A change to the file watched ends the wait at once; a change to another file of its folder
// does not.
TEST_P(FileWatchChanges, EndsTheWaitForTheFileWatched) {
    const ChangeCase& c = GetParam();
    TempFolder folder;
    // The file exists before Watch, so its creation can't pass for the change under test.
    WriteText(folder.Path() + "t.wav", "old");
    platform::FileWatch watch;
    ASSERT_TRUE(watch.Watch(folder.Path() + "t.wav"));
    c.change(folder.Path());
    const auto start = Clock::now();
    // The change was made before this call, so the watch has to keep what happened since Watch. A
    // change that must be told gets 5 s at most; for the other file, 200 ms of quiet is enough and
    // keeps the test short.
    EXPECT_EQ(watch.Wait(c.told ? 5000 : 200), c.told) << c.what;
    if (c.told) {
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileWatchChanges,
    ::testing::Values(
        ChangeCase{"replaced under its name",
                   [](const std::string& folder) {
                       // The new text goes to a second name first and is then renamed over the old
                       // file, so the watched name ends up on a different file, not on the old one
                       // with new content.
                       WriteText(folder + "t.wav.new", "new");
                       std::filesystem::rename(folder + "t.wav.new", folder + "t.wav");
                   },
                   true},
        ChangeCase{"rewritten in place",
                   [](const std::string& folder) { WriteText(folder + "t.wav", "new"); }, true},
        ChangeCase{"removed",
                   [](const std::string& folder) { std::filesystem::remove(folder + "t.wav"); },
                   true},
        ChangeCase{"another file of its folder written",
                   [](const std::string& folder) { WriteText(folder + "u.wav", "other"); }, false}),
    [](const auto& row) { return CaseName(row.param.what); });

// Another thread's Wake ends a wait at once, and one that comes before the wait ends the next.
TEST(FileWatch, WakeEndsTheWaitAtOnce) {
    TempFolder folder;
    WriteText(folder.Path() + "t.wav", "old");
    platform::FileWatch watch;
    ASSERT_TRUE(watch.Watch(folder.Path() + "t.wav"));
    const auto start = Clock::now();
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        watch.Wake();
    });
    // False alone would also come from the timeout after 10 s; the bound of 5 s below shows that
    // the Wake after 50 ms ended it.
    EXPECT_FALSE(watch.Wait(10000));
    waker.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // No thread is waiting now, so this Wake has to be remembered until the next Wait.
    watch.Wake();
    const auto again = Clock::now();
    EXPECT_FALSE(watch.Wait(10000));
    EXPECT_LT(Clock::now() - again, std::chrono::seconds(5));
}

TEST(FileWatch, AFileInNoFolderCannotBeWatched) {
    platform::FileWatch watch;
    EXPECT_FALSE(watch.Watch("/no/such/folder/t.wav"));
}

}  // namespace
