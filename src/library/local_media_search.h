#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// One file the search found: its full path and its category-table row.
struct SearchResult {
    std::string path;
    int row = -1;
};

// Walks folders depth first, in the order the file system lists them, and
// collects every file whose extension is in the category table. Hidden
// entries (names starting with ".") are not entered; temporary entries are
// skipped. The caller keeps its window responsive through the callbacks,
// which may also cancel the walk.
class LocalMediaSearch {
public:
    // Called before each folder is searched, with its path; false cancels.
    using FolderCallback = std::function<bool(const std::string& folder)>;
    // Called every kPollInterval entries; false cancels.
    using PollCallback = std::function<bool()>;
    static constexpr std::size_t kPollInterval = 256;

    void setFolderCallback(FolderCallback callback) { onFolder_ = std::move(callback); }
    void setPollCallback(PollCallback callback) { poll_ = std::move(callback); }
    // Folders not to enter: the system's trees, temporary folders and other
    // users' homes (SearchScope), unless the search started inside one.
    void setSkippedFolders(std::vector<std::string> folders) { skipped_ = std::move(folders); }

    // Stay on the root's volume (the default): folders where another file
    // system is mounted are not entered; real volumes are searched as roots
    // of their own, and pseudo file systems (/proc, /sys) never.
    void setStayOnVolume(bool stay) { stayOnVolume_ = stay; }

    // Searches one root; false when the walk was cancelled.
    bool search(const std::string& root);
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Clears results and the cancel mark before a new search.
    void reset();

    const std::vector<SearchResult>& results() const { return results_; }
    std::vector<SearchResult> takeResults() { return std::move(results_); }
    std::size_t foundCount() const { return results_.size(); }

    static bool isHidden(std::string_view name) { return !name.empty() && name[0] == '.'; }
    // Files still being written by another program: partial downloads and
    // editor backups.
    static bool isTemporary(std::string_view name);

private:
    void searchFolder(const std::string& folder);
    bool keepGoing();

    FolderCallback onFolder_;
    PollCallback poll_;
    std::vector<std::string> skipped_;
    std::vector<SearchResult> results_;
    std::size_t sincePoll_ = 0;
    unsigned long long rootDevice_ = 0;
    bool stayOnVolume_ = true;
    bool cancelled_ = false;
};

}  // namespace myravia
