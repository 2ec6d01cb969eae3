// Hostile mimeapps.list bytes: taking every kind of type and giving it back
// returns the input byte for byte, and any bytes read as a backup value give
// either nothing or lines of the asked type only.
#include "options/association_editor.h"
#include "options/mime_apps_list.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Keeps backup values in memory, keyed by MIME type, so the test can later require that restoring
// forgot every one; save never fails.
class MapBackups final : public myravia::AssociationBackups {
public:
    std::optional<std::string> load(std::string_view mime) const override {
        const auto it = values.find(std::string(mime));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool save(std::string_view mime, std::string_view value) override {
        values[std::string(mime)] = value;
        return true;
    }
    void forget(std::string_view mime) override { values.erase(std::string(mime)); }
    std::map<std::string, std::string> values;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    myravia::MimeAppsList list(text);
    // Reading alone must give back the text byte for byte, before any edit is made.
    if (list.bytes() != text) std::abort();

    MapBackups backups;
    myravia::AssociationEditor editor(list, backups, "myravia.desktop");
    const char* const types[] = {"audio/mpeg", "video/mpeg", "x-content/audio-cdda", "a"};
    bool added = false;
    // The call comes first in the || so it runs for every type; once any type reports
    // TakenWithNewSection, added stays true.
    for (const char* t : types)
        added = editor.associate(t) == myravia::AssociationEditor::Taking::TakenWithNewSection || added;
    for (const char* t : types)
        if (!editor.isAssociated(t)) std::abort();
    // Each type is restored with the flag set, and the check below requires the original bytes
    // back and an empty backup map.
    for (const char* t : types) editor.restore(t, true);
    // Empty default sections are removed only when a section was added, so an empty section
    // already in the input is kept as it was read.
    if (added) list.removeEmptyDefaultSections();
    if (list.bytes() != text || !backups.values.empty()) std::abort();

    // The raw input is also read as a stored backup value for audio/mpeg; any lines it yields must
    // be single lines keyed by that type, and encoding then decoding them must give the same
    // lines.
    if (const auto lines = myravia::AssociationEditor::decode(text, "audio/mpeg")) {
        for (const std::string& l : *lines)
            if (l.find('\n') != std::string::npos || myravia::MimeAppsList::keyOf(l) != "audio/mpeg")
                std::abort();
        if (myravia::AssociationEditor::decode(myravia::AssociationEditor::encode(*lines), "audio/mpeg") !=
            lines)
            std::abort();
    }
    return 0;
}
