#include "platform/media_library_versions.h"

#include <cctype>
#include <mutex>

#include <dlfcn.h>

// Headers for the names and the library versions only: the libraries are
// opened when a version is asked for, so a player that never asks does not
// load them for it.
#include <mpv/client.h>

extern "C" {
#include <libavformat/version.h>
}

namespace myravia {

namespace {

// The file of a library of the major version the player was built against.
std::string sonameOf(const char* stem, unsigned major) { return std::string(stem) + ".so." + std::to_string(major); }

void* openLibrary(const std::string& name) { return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

std::string MediaLibraryVersions::UnpackVersion(unsigned packed) {
    return std::to_string(packed >> 16) + "." + std::to_string((packed >> 8) & 0xff) + "." +
           std::to_string(packed & 0xff);
}

std::string MediaLibraryVersions::NumbersOf(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t end = i;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    while (end > i && text[end - 1] == '.') --end;
    return text.substr(i, end - i);
}

std::string MediaLibraryVersions::Mpv() {
    static std::once_flag once;
    static std::string version;
    std::call_once(once, [] {
        // Kept open: the core's threads are gone after it is destroyed, but
        // the library may be in use by the player's own engine too.
        void* library = openLibrary(sonameOf("libmpv", MPV_CLIENT_API_VERSION >> 16));
        if (!library) return;
        using Create = mpv_handle* (*)();
        using SetOption = int (*)(mpv_handle*, const char*, const char*);
        using Initialize = int (*)(mpv_handle*);
        using GetString = char* (*)(mpv_handle*, const char*);
        using Free = void (*)(void*);
        using Destroy = void (*)(mpv_handle*);
        auto create = reinterpret_cast<Create>(::dlsym(library, "mpv_create"));
        auto setOption = reinterpret_cast<SetOption>(::dlsym(library, "mpv_set_option_string"));
        auto initialize = reinterpret_cast<Initialize>(::dlsym(library, "mpv_initialize"));
        auto getString = reinterpret_cast<GetString>(::dlsym(library, "mpv_get_property_string"));
        auto release = reinterpret_cast<Free>(::dlsym(library, "mpv_free"));
        auto destroy = reinterpret_cast<Destroy>(::dlsym(library, "mpv_terminate_destroy"));
        if (!create || !setOption || !initialize || !getString || !release || !destroy) {
            version = "Unknown";
            return;
        }
        mpv_handle* handle = create();
        if (!handle) {
            version = "Unknown";
            return;
        }
        // The version is a property of a started core; this one loads no
        // configuration and opens no window or sound device.
        setOption(handle, "config", "no");
        setOption(handle, "vo", "null");
        setOption(handle, "ao", "null");
        setOption(handle, "idle", "yes");
        version = "Unknown";
        if (initialize(handle) >= 0) {
            if (char* text = getString(handle, "mpv-version")) {
                const std::string numbers = NumbersOf(text);
                if (!numbers.empty()) version = numbers;
                release(text);
            }
        }
        destroy(handle);
    });
    return version;
}

std::string MediaLibraryVersions::AvFormat() {
    static std::once_flag once;
    static std::string version;
    std::call_once(once, [] {
        void* library = openLibrary(sonameOf("libavformat", LIBAVFORMAT_VERSION_MAJOR));
        if (!library) return;
        using Version = unsigned (*)();
        auto read = reinterpret_cast<Version>(::dlsym(library, "avformat_version"));
        version = read ? UnpackVersion(read()) : std::string("Unknown");
    });
    return version;
}

}  // namespace myravia
