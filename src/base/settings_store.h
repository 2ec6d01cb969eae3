#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace myravia {

// The per-user settings tree: sections of named integer and string values.
// Every call opens the store, acts and closes it again, so a value written by
// one window is seen by the next read anywhere else, on any thread.
class SettingsStore {
public:
    static constexpr const char* kCompany = "Vantrel Corporation";
    static constexpr const char* kApplication = "Myravia Player";

    // The user's tree at the desktop's configuration location.
    SettingsStore();
    // A tree kept in the given INI file (tests, tools).
    explicit SettingsStore(std::string iniPath);

    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool writeInt(std::string_view section, std::string_view key, int value) const;
    // Several values of one section in one rewrite of the file: a crash
    // leaves them all old or all new, never a mix (a window rectangle).
    bool writeInts(std::string_view section,
                   std::initializer_list<std::pair<std::string_view, int>> values) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    // Deletes one value; true when the value is gone afterwards.
    bool removeValue(std::string_view section, std::string_view key) const;

    // The path of the file behind the tree.
    std::string fileName() const;

    // Reads back and rewrites the two start-up defaults the options sheet relies on.
    void writeBackStartupDefaults() const;
    // Same for "AlwaysOnTop", done when the main window is created; returns its value.
    int writeBackAlwaysOnTop() const;

private:
    std::string iniPath_;  // empty: the user's tree
};

}  // namespace myravia
