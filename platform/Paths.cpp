#include "platform/Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <QCollator>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

namespace platform {

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the length it returns bounds the string.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string WindowsDirectory() { return "/etc"; }

std::string SystemDirectory() { return "/usr/lib"; }

std::string TempPath() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}

std::string GetLongPathName(const std::string& path) {
    if (path.empty()) return {};
    // Given a null buffer, realpath allocates the result itself, so it has to be freed here.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

namespace {

// $`variable` when it is an absolute path, else $HOME/`fallback`: a relative value is to be
// ignored, as the XDG base directory rules say.
std::string XdgHome(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') return set;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + fallback;
    return {};
}

}  // namespace

std::string UserDataHome() { return XdgHome("XDG_DATA_HOME", ".local/share"); }

std::string UserConfigHome() { return XdgHome("XDG_CONFIG_HOME", ".config"); }

namespace {

bool EndsWithNoCase(const std::string& name, const std::string& tail) {
    // The length test comes first: without it the pointer would start before a name shorter than
    // the tail.
    return name.size() >= tail.size() &&
           strcasecmp(name.c_str() + name.size() - tail.size(), tail.c_str()) == 0;
}

// The files of one folder, in the order the folder gives them.
std::vector<std::string> FolderFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || !EndsWithNoCase(name, extension)) continue;
        if (name[0] == '.' && name.size() != extension.size()) continue;  // hidden
        // The folder says what most entries are; only a link, or an entry of a file system
        // that does not say, is looked up, so a large folder costs no call per file.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            regular = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (regular) names.push_back(name);
    }
    closedir(dir);
    return names;
}

// As the user's language orders words ("Ärger" beside "apfel" in German, after "Zed" in
// Swedish); names that differ only in case keep one order by their bytes. Each name's sort key is
// made once, so that a folder of many thousands sorts in a moment; Qt's keys in the C locale are
// the text itself, which knows case, so there the texts compare as QCollator::compare does.
void SortNames(std::vector<std::string>& names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool plain = collator.locale().language() == QLocale::C;
    std::vector<QString> texts;          // in the C locale
    std::vector<QCollatorSortKey> keys;  // in any other
    for (const std::string& name : names) {
        QString text = QString::fromLocal8Bit(name.c_str());
        if (plain)
            texts.push_back(std::move(text));
        else
            keys.push_back(collator.sortKey(text));
    }
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byLanguage =
            plain ? texts[a].compare(texts[b], Qt::CaseInsensitive) : keys[a].compare(keys[b]);
        return byLanguage != 0 ? byLanguage < 0 : names[a] < names[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::size_t i : order) sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

}  // namespace

std::vector<std::string> ListFiles(const std::vector<std::string>& folders,
                                   const std::string& extension) {
    std::vector<std::string> names;
    std::set<std::string> stems;  // of the folders before this one
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::vector<std::string> own = FolderFiles(folder, extension);
        const auto stem = [&](const std::string& name) {
            // Cuts the ending by its length, whatever its case: "Tick.WAV" and "Tick.wav" both
            // have the stem "Tick".
            return name.substr(0, name.size() - extension.size());
        };
        for (const std::string& name : own)
            if (stems.count(stem(name)) == 0) names.push_back(name);
        // Added only once the whole folder has been compared: "a.wav" and "a.WAV" of one folder
        // both stay, while an "a.wav" of a later folder is dropped.
        for (const std::string& name : own) stems.insert(stem(name));
    }
    SortNames(names);
    return names;
}

}  // namespace platform
