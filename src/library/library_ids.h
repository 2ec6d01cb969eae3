#pragma once

namespace myravia {

// Commands of the library's button bar and menus.
enum class LibraryCommand : int {
    NewFolder = 198,
    Search = 199,
    Play = 200,
    PlayAll = 201,
    MoveUp = 202,
    MoveDown = 203,
    Open = 226,
};

// Commands of the context menus of the library tree and of the media list.
// They live only in the open menu, so the numbers are free to change.
enum class LibraryMenuCommand : int {
    // Tree menu.
    NewFolder = 1,
    PlayAll,
    Rename,
    Remove,
    Search,
    PlayOption,
    ImportYahoo,
    ImportMusicMatch,
    MoreInfo,
    EditCd,
    // List menu.
    Play,
    CopyPath,
    Delete,
    AddToPlaylist,
    MoveUp,
    MoveDown,
    Save,
    SaveAs,
    Properties,
};

}  // namespace myravia

namespace myravia::library_ids {

// String-table texts the library is built from.
inline constexpr const char* kDefaultTree =
    "|Local Media|Audio|;|Local Media|Audio|All Audio|;|Local Media|Video|;"
    "|Local Media|Video|All Video|;|My Favorites|;|My Favorites|Playlist1|;|Recent Files|;"
    "|Audio CD|;|Audio CD|Playlist1|;Local Media;Local Media;Local Media";

// Root and role names.
inline constexpr const char* kLocalMedia = "Local Media";
inline constexpr const char* kMyFavorites = "My Favorites";
inline constexpr const char* kRecentFiles = "Recent Files";
inline constexpr const char* kAudioCd = "Audio CD";
inline constexpr const char* kAudio = "Audio";
inline constexpr const char* kVideo = "Video";
inline constexpr const char* kAllAudio = "All Audio";
inline constexpr const char* kAllVideo = "All Video";

inline constexpr const char* kStoreFileName = "Tree.lst";

// Settings.
inline constexpr const char* kSectionOptions = "Options";
inline constexpr const char* kKeyPlaylistCount = "PlaylistCount";
inline constexpr const char* kKeyStayOnEnd = "StayOnEnd";
inline constexpr const char* kKeyStayOnStop = "StayOnStop";
inline constexpr const char* kSectionReqSearchDlg = "ReqSearchDlg";
inline constexpr const char* kKeyShowDefaultDialog = "ShowDefaultDialog";
inline constexpr const char* kSectionImport = "Import";
inline constexpr const char* kKeyMusicMatchFolder = "MusicMatchFolder";

// Messages of the store.
inline constexpr const char* kMsgDiskFull = "Disk is full";
inline constexpr const char* kMsgCantStore = "Can't store media files. Please reboot system";
inline constexpr const char* kMsgCantLoad = "Can't load media files. Please reboot system";
inline constexpr const char* kTitleError = "Error";
inline constexpr const char* kTitleWarning = "Warning";
inline constexpr const char* kLoadingCaption = "Loading media files...";

// Playlist texts.
inline constexpr const char* kReplacePlaylistQuestion = "Do you want to replace the existing playlist?";

}  // namespace myravia::library_ids
