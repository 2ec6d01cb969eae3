#pragma once

#include "options/association_backups.h"
#include "options/mime_apps_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The backup rules of the associations, on one mimeapps.list: taking a MIME
// type backs up its lines once and points it at our desktop entry; giving it
// back puts the backed-up lines where ours are, byte for byte.
class AssociationEditor {
public:
    AssociationEditor(MimeAppsList& list, AssociationBackups& backups, std::string desktopId);

    // True when the type has a default and every line of it names us first.
    bool isAssociated(std::string_view mime) const;
    enum class Taking { AlreadyOurs, Taken, TakenWithNewSection, BackupNotKept };
    // A type that is ours already keeps its first backup; a type whose
    // backup could not be kept is left as it is, or its default would be lost.
    Taking associate(std::string_view mime);
    enum class WithoutBackup { Keep, Drop };
    // Only a type that is still ours changes: its backed-up lines come back,
    // or none when it had no default. Without a backup our lines stay, unless
    // told to drop them.
    void restore(std::string_view mime, bool forgetBackup, WithoutBackup withoutBackup = WithoutBackup::Keep);

    // A backup value: each line percent-encoded (blanks, "%", control and
    // non-ASCII bytes), lines parted by blanks; empty for "no default".
    static std::string encode(const std::vector<std::string>& lines);
    // The lines of a backup value, or nothing when it is not one this
    // type's lines could have made (a bad escape, a newline, another key).
    static std::optional<std::vector<std::string>> decode(std::string_view value, std::string_view mime);

private:
    MimeAppsList& list_;
    AssociationBackups& backups_;
    std::string desktopId_;
};

}  // namespace myravia
