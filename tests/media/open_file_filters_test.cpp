#include "media/file_type_table.h"
#include "media/open_file_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using myravia::FileTypeTable;
using myravia::OpenFileFilters;

TEST(OpenFileFilters, AllMediaFirstThenEachKindOnceThenAllFiles) {
    const auto filters = OpenFileFilters::Filters();
    ASSERT_GE(filters.size(), 3u);
    EXPECT_EQ(filters.front().label, "All media files");
    EXPECT_EQ(OpenFileFilters::FilterLine(filters.back()), "All Files (*)");

    std::set<std::string> labels;
    std::set<std::string> byKind;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const auto& f = filters[i];
        SCOPED_TRACE(f.label);
        EXPECT_TRUE(labels.insert(f.label).second) << "label repeated";
        // The dialog adds the patterns itself: a label naming them shows them twice.
        EXPECT_EQ(f.label.find('*'), std::string::npos);
        EXPECT_EQ(f.label.find('('), std::string::npos);
        EXPECT_FALSE(f.patterns.empty());
        if (i == 0 || i + 1 == filters.size()) continue;
        for (const auto& p : f.patterns) EXPECT_TRUE(byKind.insert(p).second) << p << " in two kinds";
    }
    // "All media files" is exactly the union of the kinds.
    const std::set<std::string> all(filters.front().patterns.begin(), filters.front().patterns.end());
    EXPECT_EQ(all, byKind);
    EXPECT_EQ(all.size(), filters.front().patterns.size());

    // Every file type the player may own is offered, audio CDs aside (they are
    // no files one opens).
    for (const auto& type : FileTypeTable::types()) {
        for (const std::string& ext : FileTypeTable::extensions(type)) {
            if (ext == ".cda") continue;
            EXPECT_TRUE(all.count("*" + ext)) << ext;
        }
    }
    for (const char* ext : {"*.mp4", "*.m4v", "*.m4a", "*.aac", "*.mkv", "*.mka", "*.webm", "*.ogg", "*.oga",
                            "*.ogv", "*.opus", "*.flac", "*.3gp", "*.ts", "*.m2ts"})
        EXPECT_TRUE(all.count(ext)) << ext;
}

TEST(OpenFileFilters, FilterLineNamesThePatternsOnce) {
    EXPECT_EQ(OpenFileFilters::FilterLine({"Quicktime", {"*.mov", "*.qt"}}), "Quicktime (*.mov *.qt)");
    EXPECT_EQ(OpenFileFilters::FilterLine({"One", {"*.a"}}), "One (*.a)");
}
