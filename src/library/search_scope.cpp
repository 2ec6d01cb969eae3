/*
 * Works out which folders a media search skips: the fixed system trees, the temporary folders and
 * other users' homes, the last found both in the user database and among the folders beside the
 * user's own home. OffLimits builds that list once, and SkippedFor then drops from it each folder
 * the chosen root lies in. All comparisons are plain string comparisons, so every path goes
 * through Normalise before IsInside sees it.
 */
#include "library/search_scope.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace myravia {

namespace {

// Keeps first-seen order and drops duplicates; an empty path is ignored, so an unset variable adds
// nothing.
void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

}  // namespace

std::string SearchScope::Normalise(std::string_view path) {
    if (path.empty()) return {};
    // lexically_normal resolves "." and ".." without touching the disk: "/home/a/./b/../c/"
    // becomes "/home/a/c/", and the loop below strips the slash; "/" keeps its one slash because
    // of the size check.
    std::string out = std::filesystem::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

bool SearchScope::IsInside(std::string_view path, std::string_view folder) {
    if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    // The character after the prefix must be a slash, so "/home/anna" is not inside "/home/ann";
    // "/" contains every absolute path.
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

std::vector<std::string> SearchScope::OffLimits(const std::vector<std::string>& temporaryFolders,
                                                const std::vector<std::string>& otherHomes) {
    std::vector<std::string> out;
    for (const char* system : {"/proc", "/sys", "/dev", "/run"}) addOnce(out, system);
    for (const auto& t : temporaryFolders) {
        const std::string n = Normalise(t);
        // A folder that normalises to "/" would cover every path, so it is not listed.
        if (n != "/") addOnce(out, n);
    }
    for (const auto& h : otherHomes) {
        const std::string n = Normalise(h);
        if (n != "/") addOnce(out, n);
    }
    return out;
}

std::vector<std::string> SearchScope::SkippedFor(std::string_view root,
                                                 const std::vector<std::string>& offLimits) {
    // Normalised so it compares with the list: root "/tmp/music" lies in "/tmp", so "/tmp" is not
    // skipped, while "/proc" still is.
    const std::string r = Normalise(root);
    std::vector<std::string> out;
    for (const auto& f : offLimits) {
        if (!IsInside(r, f)) out.push_back(f);
    }
    return out;
}

std::vector<std::string> SearchScope::TemporaryFolders() {
    std::vector<std::string> out;
    // TMPDIR counts only when absolute; when it equals "/tmp", addOnce keeps a single copy.
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') addOnce(out, Normalise(tmp));
    addOnce(out, "/tmp");
    addOnce(out, "/var/tmp");
    return out;
}

std::string SearchScope::OwnHome() {
    // HOME wins; otherwise the database entry of the real user id; "" when neither gives an
    // absolute path.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return Normalise(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return Normalise(pw->pw_dir);
    return {};
}

std::vector<std::string> SearchScope::OtherHomes(const std::string& ownHome) {
    const std::string own = Normalise(ownHome);
    std::vector<std::string> out;
    auto consider = [&](const std::string& candidate) {
        const std::string n = Normalise(candidate);
        // "/" and the folders above the own home are homes of system accounts.
        if (n.empty() || n == own || IsInside(own, n)) return;
        addOnce(out, n);
    };
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
        if (pw->pw_dir && *pw->pw_dir == '/') consider(pw->pw_dir);
    }
    ::endpwent();
    // Homes kept on a shared server are beside ours without being in the database.
    const std::filesystem::path parent = std::filesystem::path(own).parent_path();
    // A parent of "/" is not listed, since every top-level folder would then count as a home.
    if (!own.empty() && parent != "/" && !parent.empty()) {
        std::error_code ec;
        // The error_code overloads make an unreadable folder or entry yield nothing instead of
        // throwing; is_directory follows links, so linked folders are excluded by the is_symlink
        // test.
        for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
            std::error_code typeError;
            if (entry.is_directory(typeError) && !entry.is_symlink(typeError))
                consider(entry.path().string());
        }
    }
    return out;
}

}  // namespace myravia
