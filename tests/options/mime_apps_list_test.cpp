// The mimeapps.list editor keeps every byte it was not asked to change.
#include "options/mime_apps_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using myravia::MimeAppsList;
using namespace std::string_literals;

namespace {

// The exact line the player writes for audio/mpeg, reused so expected bytes can be built by
// concatenation.
const std::string kOurs = "audio/mpeg=myravia.desktop;";

// addedHeader is what setDefaultLines must return: true only when it had to create a Default
// Applications header.
struct EditCase {
    const char* name;
    std::string before;
    std::vector<std::string> lines;  // what audio/mpeg is set to
    std::string after;
    bool addedHeader;
};

class MimeAppsListEdit : public ::testing::TestWithParam<EditCase> {};

}  // namespace

// Construction followed by bytes() must reproduce any input exactly. That includes NUL bytes, lone
// CRs, a missing final line end and duplicate keys.
TEST(MimeAppsList, AnyBytesComeBackUnchanged) {
    const std::string inputs[] = {
        "",
        "x",
        "\n",
        "a\r\n\r\nb",
        "no section=at all\nsecond line",
        "[Default Applications]"
        "\x00"
        "\xff\xfe\r\n\rmid\rline\n"s,
        "[Default Applications]\naudio/mpeg=vlc.desktop\naudio/mpeg=other.desktop\n",
    };
    for (const std::string& in : inputs) EXPECT_EQ(MimeAppsList(in).bytes(), in);
}

TEST_P(MimeAppsListEdit, SettingATypeTouchesOnlyItsLines) {
    const EditCase& c = GetParam();
    MimeAppsList list(c.before);
    EXPECT_EQ(list.setDefaultLines("audio/mpeg", c.lines), c.addedHeader);
    EXPECT_EQ(list.bytes(), c.after);
    // Reading back must return exactly the lines that were set, in order.
    EXPECT_EQ(list.defaultLines("audio/mpeg"), c.lines);
}

// From these cases: an existing line is replaced where it stands and keeps its own line end. A new
// line goes after the section's last non-blank line, before the blank lines that separate
// sections. Without a section, a header and the line are appended after a line end is added to the
// previous last line. Existing duplicates are replaced one for one and surplus lines are removed
// together with their line ends. A new line uses the file's line ending, and a final line that
// lacked an end stays without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsListEdit,
    ::testing::Values(
        EditCase{"ReplacesInPlaceKeepingCrLf",
                 "# mine\r\n[Default Applications]\r\naudio/mpeg = vlc.desktop;\r\nvideo/mp4=vlc.desktop\r\n",
                 {kOurs},
                 "# mine\r\n[Default Applications]\r\n" + kOurs + "\r\nvideo/mp4=vlc.desktop\r\n",
                 false},
        EditCase{"AddsBeforeTheBlankLinesThatPartSections",
                 "[Default Applications]\nvideo/mp4=a.desktop\n# note\n\n[Added "
                 "Associations]\naudio/mpeg=b.desktop;\n",
                 {kOurs},
                 "[Default Applications]\nvideo/mp4=a.desktop\n# note\n" + kOurs +
                     "\n\n[Added Associations]\naudio/mpeg=b.desktop;\n",
                 false},
        EditCase{"AddsTheSectionWhenThereIsNone",
                 "key before any section\n[Other]\nx=y",
                 {kOurs},
                 "key before any section\n[Other]\nx=y\n[Default Applications]\n" + kOurs,
                 true},
        EditCase{"EmptyFileGetsSectionAndLine", "", {kOurs}, "[Default Applications]\n" + kOurs + "\n", true},
        EditCase{
            "EveryDuplicateIsReplaced",
            "[Default Applications]\naudio/mpeg=a.desktop\n[Default Applications]\naudio/mpeg=b.desktop\n",
            {kOurs, kOurs},
            "[Default Applications]\n" + kOurs + "\n[Default Applications]\n" + kOurs + "\n",
            false},
        EditCase{"SurplusLinesGo",
                 "[Default Applications]\naudio/mpeg=a.desktop\nx/y=z\naudio/mpeg=b.desktop\n",
                 {kOurs},
                 "[Default Applications]\n" + kOurs + "\nx/y=z\n",
                 false},
        EditCase{"NoLinesTakesTheTypeAway",
                 "[Default Applications]\naudio/mpeg=a.desktop\r\nx/y=z",
                 {},
                 "[Default Applications]\nx/y=z",
                 false},
        EditCase{"LastLineWithoutLineEndStaysWithout",
                 "[Default Applications]\r\nvideo/mp4=a.desktop",
                 {kOurs},
                 "[Default Applications]\r\nvideo/mp4=a.desktop\r\n" + kOurs,
                 false}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

// Adding the line and then setting no lines undoes the edit. If a header was added, removing the
// one empty header must restore the original file exactly.
TEST(MimeAppsList, TakingBackWhatWasAddedGivesTheFileBackByteForByte) {
    const std::string files[] = {
        "",
        "[Default Applications]",
        "[Default Applications]\r\nvideo/mp4=a.desktop",
        "# only a comment, no line end",
        "\xff\xfe weird"
        "\x00"
        "bytes\n[Other]\nk=v\n"s,
        "[Default Applications]\n\n\n[Added Associations]\naudio/mpeg=x;\n",
    };
    for (const std::string& original : files) {
        MimeAppsList list(original);
        const bool added = list.setDefaultLines("audio/mpeg", {kOurs});
        list.setDefaultLines("audio/mpeg", {});
        if (added) {
            EXPECT_EQ(list.removeEmptyDefaultSections(), 1u);
        }
        EXPECT_EQ(list.bytes(), original);
    }
}

TEST(MimeAppsList, LinesOutsideTheDefaultSectionsAreNotTheDefault) {
    const MimeAppsList list(
        "audio/mpeg=before.desktop\n[Added Associations]\naudio/mpeg=added.desktop\n"
        "[Default Applications]\n#audio/mpeg=comment.desktop\naudio/mpegx=other\n audio/mpeg =vlc.desktop\n");
    // Only lines inside a Default Applications section whose trimmed key is exactly audio/mpeg
    // count. Lines before any section, lines in other sections, comments and longer keys are
    // excluded, and the matching line is returned untouched, spaces included.
    EXPECT_EQ(list.defaultLines("audio/mpeg"), std::vector<std::string>{" audio/mpeg =vlc.desktop"});
}

TEST(MimeAppsList, OnlyHeadersWithNothingUnderThemAreTakenAway) {
    MimeAppsList list("[Default Applications]\n\n[Default Applications]\n[X]\ny=z\n[Default Applications]");
    // Two headers go: the one directly followed by another header and the one at the end. The
    // first header survives because a blank line follows it. The final header is removed with the
    // line end before it, so the result ends at y=z.
    EXPECT_EQ(list.removeEmptyDefaultSections(), 2u);
    EXPECT_EQ(list.bytes(), "[Default Applications]\n\n[X]\ny=z");
}

TEST(MimeAppsList, KeysAndFirstApplications) {
    struct Case {
        const char* line;
        const char* key;
        const char* first;
    };
    const Case cases[] = {
        {"audio/mpeg=vlc.desktop;mpv.desktop;", "audio/mpeg", "vlc.desktop"},
        {"  audio/mpeg\t=  ; ;mpv.desktop ", "audio/mpeg", "mpv.desktop"},
        {"audio/mpeg=", "audio/mpeg", ""},
        {"[Default Applications]", "", ""},
        {"no equals sign", "", ""},
        {"", "", ""},
    };
    // keyOf trims the text before '=' and gives an empty key when there is no '='.
    // firstApplication skips empty, semicolon-separated entries and trims spaces, giving an empty
    // string when no application is listed.
    for (const Case& c : cases) {
        EXPECT_EQ(MimeAppsList::keyOf(c.line), c.key) << c.line;
        EXPECT_EQ(MimeAppsList::firstApplication(c.line), c.first) << c.line;
    }
}
