#include "platform/media_library_versions.h"

#include <cctype>
#include <mutex>

#include <mpv/client.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace myravia {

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
        mpv_handle* handle = mpv_create();
        if (!handle) return;
        // The version is a property of a started core; this one loads no
        // configuration and opens no window or sound device.
        mpv_set_option_string(handle, "config", "no");
        mpv_set_option_string(handle, "vo", "null");
        mpv_set_option_string(handle, "ao", "null");
        mpv_set_option_string(handle, "idle", "yes");
        if (mpv_initialize(handle) >= 0) {
            if (char* text = mpv_get_property_string(handle, "mpv-version")) {
                version = NumbersOf(text);
                mpv_free(text);
            }
        }
        mpv_terminate_destroy(handle);
    });
    return version;
}

std::string MediaLibraryVersions::AvFormat() { return UnpackVersion(avformat_version()); }

}  // namespace myravia
