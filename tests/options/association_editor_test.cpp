// The backup rules: a type is backed up once, given back byte for byte, and
// a bad backup value never puts a line of its own making into the file.
#include "options/association_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using myravia::AssociationBackups;
using myravia::AssociationEditor;
using myravia::MimeAppsList;
using namespace std::string_literals;

namespace {

// An in-memory backup store keyed by mime type that lets tests inspect and plant backup values
// directly.
class MapBackups final : public AssociationBackups {
public:
    // Returns nullopt when there is no entry. This is distinct from a stored empty string, which
    // records a type that had no default before it was taken.
    std::optional<std::string> load(std::string_view mime) const override {
        const auto it = values.find(std::string(mime));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    // Saving again overwrites the value; when refuse is set, it fails and leaves the map
    // untouched.
    bool save(std::string_view mime, std::string_view value) override {
        if (refuse) return false;
        values[std::string(mime)] = value;
        return true;
    }
    void forget(std::string_view mime) override { values.erase(std::string(mime)); }
    std::map<std::string, std::string> values;
    bool refuse = false;  // a settings file that cannot be written
};

// These types include one with no default in most of the test files, so both the has-backup and
// empty-backup paths are exercised.
const char* const kTypes[] = {"audio/mpeg", "video/mpeg", "x-content/audio-cdda"};

// The backups and the list are declared before the editor, so they are already constructed when
// the editor's initializer binds to them.
struct Fixture {
    MapBackups backups;
    MimeAppsList list;
    AssociationEditor editor{list, backups, "myravia.desktop"};
    explicit Fixture(std::string_view bytes) : list(bytes) {}
};

}  // namespace

// For every file: take all the types, check them, then restore each one and forget its backup. If
// any association had to add a section header, remove the now-empty header. The file must come
// back byte for byte and the backup store must end empty.
TEST(AssociationEditor, AssociateAllThenRemoveAllGivesEveryFileBack) {
    const std::string files[] = {
        "",
        "[Default Applications]\naudio/mpeg=vlc.desktop;\n",
        "# mine\r\n[Default Applications]\r\naudio/mpeg = vlc.desktop\r\n\r\n[Added "
        "Associations]\r\nx/y=z\r\n",
        "key=before sections\n[Default Applications]\nvideo/mpeg=a.desktop\nvideo/mpeg=b.desktop",
        "[Default Applications]"
        "\x00"
        "\xff\n"
        "audio/mpeg=\xc3\xa9t\xe9.desktop;\n"s,
        "[Default Applications]\naudio/mpeg=\n",  // a default of nothing is still a line of the user's
        "just text, no sections, no line end",
    };
    for (const std::string& original : files) {
        Fixture f(original);
        bool added = false;
        for (const char* t : kTypes)
            added = f.editor.associate(t) == AssociationEditor::Taking::TakenWithNewSection || added;
        for (const char* t : kTypes) EXPECT_TRUE(f.editor.isAssociated(t)) << t << " in " << original;
        for (const char* t : kTypes) f.editor.restore(t, true);
        // Only a header the editor itself added is taken away; a file that already had an empty
        // section keeps it.
        if (added) f.list.removeEmptyDefaultSections();
        EXPECT_EQ(f.list.bytes(), original);
        EXPECT_TRUE(f.backups.values.empty());
    }
}

TEST(AssociationEditor, ASecondAssociateKeepsTheFirstBackup) {
    Fixture f("[Default Applications]\naudio/mpeg=vlc.desktop\n");
    f.editor.associate("audio/mpeg");
    const std::string first = f.backups.values.at("audio/mpeg");
    // A second associate must not overwrite the backup with the player's own line, or restoring
    // would give back that line instead of the user's.
    EXPECT_EQ(f.editor.associate("audio/mpeg"), AssociationEditor::Taking::AlreadyOurs);
    EXPECT_EQ(f.backups.values.at("audio/mpeg"), first);
    // Passing false restores the line but keeps the stored backup.
    f.editor.restore("audio/mpeg", false);
    EXPECT_EQ(f.list.bytes(), "[Default Applications]\naudio/mpeg=vlc.desktop\n");
    EXPECT_EQ(f.backups.values.count("audio/mpeg"), 1u) << "kept unless told to forget";
}

TEST(AssociationEditor, RestoringATypeAnotherProgramTookChangesNothing) {
    const std::string taken = "[Default Applications]\naudio/mpeg=mpv.desktop;\n";
    Fixture f(taken);
    f.backups.values["audio/mpeg"] = "audio/mpeg=vlc.desktop";
    // The current line belongs to another program, so neither the backup nor Drop causes any edit.
    f.editor.restore("audio/mpeg", false, AssociationEditor::WithoutBackup::Drop);
    EXPECT_EQ(f.list.bytes(), taken);
    // A type only partly ours is not ours either.
    Fixture partly("[Default Applications]\naudio/mpeg=myravia.desktop;\naudio/mpeg=mpv.desktop\n");
    EXPECT_FALSE(partly.editor.isAssociated("audio/mpeg"));
}

TEST(AssociationEditor, ATypeWithoutDefaultBeforeRestoresToNone) {
    Fixture f("[Default Applications]\nvideo/mp4=a.desktop\n");
    f.editor.associate("audio/mpeg");
    // An empty backup value records that the type had no default line.
    EXPECT_EQ(f.backups.values.at("audio/mpeg"), "");
    f.editor.restore("audio/mpeg", false);
    EXPECT_TRUE(f.list.defaultLines("audio/mpeg").empty());
    EXPECT_EQ(f.list.bytes(), "[Default Applications]\nvideo/mp4=a.desktop\n");
}

TEST(AssociationEditor, WithoutABackupOurLineStaysUnlessDropped) {
    const std::string ours = "[Default Applications]\naudio/mpeg=myravia.desktop;\n";
    Fixture keep(ours);
    // With no backup and the default choice, restore leaves the player's line in place; only Drop
    // removes it, leaving the header.
    keep.editor.restore("audio/mpeg", true);
    EXPECT_EQ(keep.list.bytes(), ours);
    Fixture drop(ours);
    drop.editor.restore("audio/mpeg", true, AssociationEditor::WithoutBackup::Drop);
    EXPECT_EQ(drop.list.bytes(), "[Default Applications]\n");
}

TEST(AssociationEditor, BackupValuesRoundTripAnyBytes) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"audio/mpeg=vlc.desktop;"},
        {" audio/mpeg = a b.desktop;%20;", "audio/mpeg=\xff\xfe\x01\t\x7f"},
        {"audio/mpeg="},
        {"audio/mpeg=a\rb\r"},  // a CR that is not a line end is kept
    };
    for (const auto& lines : cases) {
        // An encoded value must be one line with no CR or LF, so it can sit in a settings file.
        // Decoding it for the same type must return the exact lines, including an empty list,
        // invalid UTF-8 and a CR in the middle of a line.
        const std::string value = AssociationEditor::encode(lines);
        EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(AssociationEditor::decode(value, "audio/mpeg"), lines) << value;
    }
}

TEST(AssociationEditor, HostileBackupValuesAreRefused) {
    const char* const values[] = {
        "%",
        "audio/mpeg=%4",
        "audio/mpeg=%ZZ",
        "audio/mpeg=a%0A[Default%20Applications]",  // a line end would make a line of its own
        "video/mpeg=other-type.desktop",
        "audio/mpeg=a  audio/mpeg=b",  // an empty line between
        "[Default%20Applications]",
        "#audio/mpeg=comment",
    };
    // Decoding fails for a lone or incomplete percent escape, a non-hex escape, an escaped line
    // end, a line for another type, the empty-line case, a section header and a comment.
    for (const char* v : values) EXPECT_FALSE(AssociationEditor::decode(v, "audio/mpeg")) << v;

    // Restoring from such a value takes our line away and adds nothing.
    Fixture f("[Default Applications]\naudio/mpeg=myravia.desktop;\nvideo/mp4=a\n");
    // Decoded, this value would hold extra lines and a header of its own, so decode refuses it.
    // Restore then removes the player's line and writes nothing in its place.
    f.backups.values["audio/mpeg"] = "audio/mpeg=x%0A[Evil]%0Aexec=rm";
    f.editor.restore("audio/mpeg", true);
    EXPECT_EQ(f.list.bytes(), "[Default Applications]\nvideo/mp4=a\n");
}

TEST(AssociationEditor, ATypeWhoseBackupCannotBeKeptIsNotTaken) {
    const std::string original = "[Default Applications]\naudio/mpeg=vlc.desktop\n";
    Fixture f(original);
    f.backups.refuse = true;
    // Both the type with an existing default and the type without one are refused while the backup
    // cannot be saved.
    EXPECT_EQ(f.editor.associate("audio/mpeg"), AssociationEditor::Taking::BackupNotKept);
    EXPECT_EQ(f.editor.associate("video/mpeg"), AssociationEditor::Taking::BackupNotKept);
    EXPECT_EQ(f.list.bytes(), original) << "taking it would lose the user's default for good";
}
