#include "platform/LibraryPages.h"

#include <link.h>
#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace platform {

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // The program itself and the kernel's vDSO come without a path.
            if (info->dlpi_name == nullptr || info->dlpi_name[0] != '/') return 0;
            // The mappings name the file by its real path (/lib is a link to /usr/lib).
            char* real = realpath(info->dlpi_name, nullptr);
            if (real == nullptr) return 0;
            static_cast<std::vector<std::string>*>(data)->emplace_back(real);
            std::free(real);
            return 0;
        },
        &paths);
    return paths;
}

namespace {

struct Mapping {
    std::uintptr_t from = 0, to = 0;
    bool understood = false;  // its line read as the kernel writes it
    bool writable = false, shared = false;
    std::string path;
    long anonymousKb = 0;  // pages the process has made its own copies of
};

// The process's mappings, from /proc/self/smaps: a line "from-to perms offset dev inode path"
// opens each, field lines such as "Anonymous:  8 kB" follow.
std::vector<Mapping> Mappings() {
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (const auto dash = first.find('-'); dash != std::string::npos && first.back() != ':') {
            Mapping mapping;
            std::string perms, offset, device, inode;
            fields >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, mapping.path);
            const auto hex = [](std::string_view text, std::uintptr_t& value) {
                const char* end = text.data() + text.size();
                const auto read = std::from_chars(text.data(), end, value, 16);
                return read.ec == std::errc() && read.ptr == end;
            };
            // A line read otherwise still opens a mapping, so that its fields stay its own.
            mapping.understood = hex(std::string_view(first).substr(0, dash), mapping.from) &&
                                 hex(std::string_view(first).substr(dash + 1), mapping.to) &&
                                 mapping.from < mapping.to;
            mapping.writable = perms.find('w') != std::string::npos;
            mapping.shared = perms.find('s') != std::string::npos;
            mappings.push_back(std::move(mapping));
        } else if (first == "Anonymous:" && !mappings.empty()) {
            fields >> mappings.back().anonymousKb;
        }
    }
    return mappings;
}

}  // namespace

int ReleaseFilePages(std::span<const std::string> libraries) {
    int advised = 0;
    for (const Mapping& mapping : Mappings()) {
        // Only a file's private mapping: memory without a file (named "" or "[heap]", say) has
        // no copy to come back from.
        if (!mapping.understood || mapping.writable || mapping.shared || mapping.anonymousKb != 0 ||
            mapping.path.empty() || mapping.path.front() != '/' ||
            std::find(libraries.begin(), libraries.end(), mapping.path) == libraries.end())
            continue;
        // Such a page is the file's, so it comes back the same; the file cache keeps it meanwhile.
        if (madvise(reinterpret_cast<void*>(mapping.from), mapping.to - mapping.from,
                    MADV_DONTNEED) == 0)
            ++advised;
    }
    return advised;
}

}  // namespace platform
