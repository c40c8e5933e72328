#include "platform/LibraryPages.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// The kB that the process's mappings of `path` hold in memory, from /proc/self/smaps.
long ResidentKb(const std::string& path) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inPath = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) {
            inPath = line.size() >= path.size() &&
                     line.compare(line.size() - path.size(), path.size(), path) == 0;
        } else if (inPath && line.rfind("Rss:", 0) == 0) {
            kb += std::stol(line.substr(4));
        }
    }
    return kb;
}

using RunFunction = int (*)(int);

class LibraryPages : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file's pages in the file cache as on disk, not waiting to be written.
        const int fd = open(PAGED_LIBRARY, O_RDONLY);
        ASSERT_GE(fd, 0);
        fsync(fd);
        close(fd);
        library_ = dlopen(PAGED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        run_ = reinterpret_cast<RunFunction>(dlsym(library_, "PagedLibraryRun"));
        ASSERT_NE(run_, nullptr);
        char* real = realpath(PAGED_LIBRARY, nullptr);
        ASSERT_NE(real, nullptr);
        path_ = real;
        std::free(real);
    }
    void TearDown() override {
        if (library_ != nullptr) dlclose(library_);
    }

    std::string path_;  // as the process's mappings name it
    void* library_ = nullptr;
    RunFunction run_ = nullptr;
};

TEST_F(LibraryPages, AreListedByTheNameTheMappingsGiveThem) {
    const std::vector<std::string> loaded = platform::LoadedLibraries();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), path_), 1);
    EXPECT_GT(ResidentKb(path_), 0);
}

// Its code leaves the process's memory; it runs the same afterwards, and its own data is kept.
TEST_F(LibraryPages, LettingGoKeepsWhatTheLibraryDoes) {
    const int first = run_(1);
    const long held = ResidentKb(path_);
    ASSERT_GE(held, 32);  // eight pages of code at least
    EXPECT_GE(platform::ReleaseFilePages(platform::LoadedLibraries()), 1);
    // What stays is the data it wrote and the tables the loader wrote.
    EXPECT_LE(ResidentKb(path_), held - 32);
    // The same code, and the count of calls kept.
    EXPECT_EQ(run_(1), first + 1);
}

TEST_F(LibraryPages, ANameThatNamesNothingLetsGoOfNothing) {
    run_(0);
    const long held = ResidentKb(path_);
    for (const std::string& name :
         {std::string(), std::string("/no/such/library.so"), path_ + "x", std::string("[heap]")})
        EXPECT_EQ(platform::ReleaseFilePages(std::vector<std::string>{name}), 0) << name;
    EXPECT_EQ(ResidentKb(path_), held);
}

}  // namespace
