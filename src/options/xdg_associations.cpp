/*
 * Registers the player with a freedesktop desktop and manages its default-application entries. It
 * builds a desktop entry that lists the media MIME types derived from the file type table,
 * installs the icon, and changes mimeapps.list through AssociationEditor to take, check, restore
 * or drop defaults. Every mimeapps.list change goes through edit: it reads the file after
 * following any link and applying a size limit, hands a parsed MimeAppsList and an editor to a
 * callback, and writes the file back only when its bytes changed. Previous defaults live in the
 * settings' backup section through SettingsBackups. Failures are logged and kept in lastError_,
 * and successful writes start update-desktop-database.
 */
#include "options/xdg_associations.h"

#include "base/app_paths.h"
#include "base/file_replacer.h"
#include "media/file_type_table.h"
#include "options/association_editor.h"
#include "options/desktop_entry.h"
#include "options/mime_apps_list.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace myravia {

namespace {

// The Icon value used once the SVG is in the hicolor theme; when it cannot be placed there,
// installIcon gives a full file path instead.
constexpr std::string_view kIconName = "myravia";
// Read back so that a value can be told from no value at all; no backup
// value ever holds a line end.
constexpr std::string_view kNoValue = "\n";

// Adapts the SettingsStore to AssociationBackups: each MIME type's previous default is a value
// keyed by the type name in kBackupSection. It holds a reference, so it must not outlive the
// store; edit keeps it as a local for the length of one callback.
class SettingsBackups final : public AssociationBackups {
public:
    explicit SettingsBackups(const SettingsStore& settings) : settings_(settings) {}
    std::optional<std::string> load(std::string_view mime) const override {
        // A missing key reads back as kNoValue, so a stored empty value still counts as a backup.
        std::string v = settings_.readString(XdgAssociations::kBackupSection, mime, kNoValue);
        if (v == kNoValue) return std::nullopt;
        return v;
    }
    bool save(std::string_view mime, std::string_view value) override {
        return settings_.writeString(XdgAssociations::kBackupSection, mime, value);
    }
    void forget(std::string_view mime) override {
        settings_.removeValue(XdgAssociations::kBackupSection, mime);
    }

private:
    const SettingsStore& settings_;
};

// The first table type with exactly this description, or null when no type has it.
const FileTypeTable::FileType* typeNamed(std::string_view description) {
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        if (t.description == description) return &t;
    return nullptr;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The file a path names, through a symbolic link (a mimeapps.list kept with
// the user's other dotfiles stays a link).
QString resolved(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    // canonicalFilePath is empty when the link's final target does not exist; the link's own
    // target is then used, so a first write creates the target rather than replacing the link.
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// A missing file reads as empty bytes, not as a failure, so a first edit starts from nothing;
// error is set only when nothing is returned.
std::optional<QByteArray> readSmall(const QString& path, std::size_t limit, std::string* error) {
    QFile f(path);
    if (!f.exists()) return QByteArray();
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path.toStdString() + ": " + f.errorString().toStdString();
        return std::nullopt;
    }
    // Reading one byte past the limit is how an oversized file is told apart. With limit 8u << 20,
    // a 9 MiB file gives limit + 1 bytes, and the message reports limit >> 20 = 8 MiB.
    QByteArray bytes = f.read(static_cast<qint64>(limit) + 1);
    if (static_cast<std::size_t>(bytes.size()) > limit) {
        *error =
            path.toStdString() + " is larger than " + std::to_string(limit >> 20) + " MiB; left as it is";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

XdgAssociations::Locations XdgAssociations::Locations::fromEnvironment() {
    Locations l;
    // writableLocation gives an empty path when it cannot be determined; foldersKnown then refuses
    // to write anything.
    l.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    l.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    l.program = QCoreApplication::applicationFilePath().toStdString();
    l.iconSource = AppPaths::findAsset("icons/myravia.svg");
    return l;
}

XdgAssociations::XdgAssociations(Locations locations, SettingsStore settings)
    : locations_(std::move(locations)), settings_(std::move(settings)) {}

std::string XdgAssociations::desktopEntryPath() const {
    return QDir(qs(locations_.dataHome))
        .filePath(QStringLiteral("applications/myravia.desktop"))
        .toStdString();
}

std::string XdgAssociations::mimeAppsPath() const {
    return QDir(qs(locations_.configHome)).filePath(QStringLiteral("mimeapps.list")).toStdString();
}

std::string XdgAssociations::installedIconPath() const {
    return QDir(qs(locations_.dataHome))
        .filePath(QStringLiteral("icons/hicolor/scalable/apps/myravia.svg"))
        .toStdString();
}

bool XdgAssociations::isMediaType(std::string_view mime) {
    static constexpr std::array<std::string_view, 5> kMediaApplications{
        "application/vnd.ms-asf", "application/vnd.rn-realmedia", "application/ram",
        "application/vnd.apple.mpegurl", "application/ogg"};
    // Anything that is not a well-formed MIME type name is rejected first. For example,
    // "application/zip" passes that check but matches none of the cases below.
    if (!DesktopEntry::isMimeTypeName(mime)) return false;
    if (mime.starts_with("audio/") || mime.starts_with("video/")) return true;
    if (mime == kAudioCdType) return true;
    return std::find(kMediaApplications.begin(), kMediaApplications.end(), mime) != kMediaApplications.end();
}

// Each extension is turned into a made-up file name, such as "file.mp3" for ".mp3", and the
// database gives every type that name could have. Only media types are kept, without duplicates
// and in order of first appearance. An unknown description gives an empty list.
std::vector<std::string> XdgAssociations::mimeTypesOf(std::string_view description) {
    std::vector<std::string> out;
    const FileTypeTable::FileType* type = typeNamed(description);
    if (!type) return out;
    const QMimeDatabase db;
    auto add = [&out](const std::string& name) {
        if (isMediaType(name) && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    };
    for (const std::string& ext : FileTypeTable::extensions(*type))
        for (const QMimeType& m : db.mimeTypesForFileName(QStringLiteral("file") + qs(ext)))
            add(m.name().toStdString());
    // An audio CD is a disc, not a file: the desktop names its content type.
    if (description == "Audio CD") add(kAudioCdType);
    return out;
}

void XdgAssociations::fail(std::string message) {
    // Only the latest message is kept; undoAllRegistrations joins two messages by hand.
    qWarning().noquote() << "mvplayer: associations:" << qs(message);
    lastError_ = std::move(message);
}

void XdgAssociations::tellDesktop() const {
    // When the tool is absent, the cache is not refreshed, but the entry is still written. The
    // tool runs detached, and nothing waits for it.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty()) return;
    QProcess::startDetached(tool, {QDir(qs(locations_.dataHome)).filePath(QStringLiteral("applications"))});
}

// Gives the Icon value: empty when there is no source; the source's absolute path when it is not
// an SVG, cannot be read within 1 MiB, or cannot be copied; otherwise kIconName.
std::string XdgAssociations::installIcon() {
    if (locations_.iconSource.empty() || !QFileInfo::exists(qs(locations_.iconSource))) return {};
    const QString source = QFileInfo(qs(locations_.iconSource)).absoluteFilePath();
    if (!locations_.iconSource.ends_with(".svg")) return source.toStdString();
    std::string error;
    const std::optional<QByteArray> bytes = readSmall(source, 1u << 20, &error);
    if (!bytes) return source.toStdString();
    const QString target = qs(installedIconPath());
    const std::optional<QByteArray> old = readSmall(target, 1u << 20, &error);
    // The exists check matters because readSmall gives empty bytes for a missing target, which
    // would otherwise equal an empty source. An identical copy is not rewritten.
    if (old && *old == *bytes && QFileInfo::exists(target)) return std::string(kIconName);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (FileReplacer::replace(target.toStdString(), std::string_view(bytes->constData(), bytes->size()),
                              FileReplacer::NewFileMode::Public) != 0)
        return source.toStdString();  // the asset itself is there to point at
    return std::string(kIconName);
}

// Without a home the folders would be relative to wherever the player was started.
bool XdgAssociations::foldersKnown() {
    if (QDir::isAbsolutePath(qs(locations_.dataHome)) && QDir::isAbsolutePath(qs(locations_.configHome)))
        return true;
    fail("the desktop's data and configuration folders are unknown; nothing is written");
    return false;
}

// Builds the entry from every table type's media types, then writes it only when its text differs
// from the file on disk.
void XdgAssociations::registerHandler() {
    lastError_.clear();
    if (!foldersKnown()) return;
    DesktopEntry::Fields fields;
    fields.program = locations_.program;
    fields.icon = installIcon();
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        for (std::string& m : mimeTypesOf(t.description)) fields.mimeTypes.push_back(std::move(m));
    const std::string text = DesktopEntry::text(fields);

    const QString path = qs(desktopEntryPath());
    std::string error;
    const std::optional<QByteArray> old = readSmall(path, 1u << 20, &error);
    // An unchanged entry is neither rewritten nor announced to the desktop.
    if (old && QFileInfo::exists(path) && old->toStdString() == text) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A nonzero result is an errno value, which is why it goes through strerror.
    if (const int e = FileReplacer::replace(path.toStdString(), text, FileReplacer::NewFileMode::Public);
        e != 0) {
        fail("cannot write the desktop entry " + path.toStdString() + ": " + std::strerror(e));
        return;
    }
    tellDesktop();
}

std::function<void()> XdgAssociations::registrationJob() const {
    // Copies of the locations and settings are captured, not this, so the job can run after this
    // object is gone; the temporary object's lastError_ is discarded.
    return [locations = locations_, settings = settings_] {
        XdgAssociations(locations, settings).registerHandler();
    };
}

bool XdgAssociations::entryInPlace() const { return QFileInfo::exists(qs(desktopEntryPath())); }

bool XdgAssociations::edit(const std::function<void(MimeAppsList&, AssociationEditor&)>& change) {
    if (!foldersKnown()) return false;
    const QString path = resolved(qs(mimeAppsPath()));
    std::string error;
    const std::optional<QByteArray> before = readSmall(path, kMaxListBytes, &error);
    if (!before) {
        fail(error);
        return false;
    }
    MimeAppsList list(std::string_view(before->constData(), before->size()));
    SettingsBackups backups(settings_);
    AssociationEditor editor(list, backups, std::string(DesktopEntry::kId));
    change(list, editor);
    const std::string after = list.bytes();
    if (after == std::string_view(before->constData(), before->size())) return true;
    if (after.empty() && !before->isEmpty()) {
        // Only our own section was in it: the file goes as it came.
        if (!QFile::remove(path)) {
            fail("cannot remove " + path.toStdString());
            return false;
        }
        return true;
    }
    // The configuration folder may not exist yet on a fresh home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const int e = FileReplacer::replace(path.toStdString(), after, FileReplacer::NewFileMode::Public);
        e != 0) {
        fail("cannot write " + path.toStdString() + ": " + std::strerror(e));
        return false;
    }
    return true;
}

bool XdgAssociations::isTypeAssociated(std::string_view description) {
    if (!typeNamed(description)) return false;
    const std::vector<std::string> types = mimeTypesOf(description);
    // A type none of whose extensions is a media type here is never ours.
    if (types.empty()) return false;
    bool all = true;
    // When the file cannot be read, read is false, and the answer is false whatever the editor
    // said.
    const bool read = edit([&](MimeAppsList&, AssociationEditor& editor) {
        for (const std::string& m : types) all = all && editor.isAssociated(m);
    });
    return read && all;
}

// Table types with no media MIME type do not count. Each remaining type re-reads mimeapps.list,
// and the first one that is not ours ends the check; an empty table gives true.
bool XdgAssociations::isDefaultPlayer() {
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        if (!mimeTypesOf(t.description).empty() && !isTypeAssociated(t.description)) return false;
    return true;
}

void XdgAssociations::associateType(std::string_view description) {
    lastError_.clear();
    // Types are taken only once registerHandler has put the entry in place.
    if (!entryInPlace()) {
        fail("the desktop entry " + desktopEntryPath() + " is missing; no type is taken");
        return;
    }
    take(mimeTypesOf(description));
}

void XdgAssociations::makeDefaultPlayer() {
    lastError_.clear();
    if (!entryInPlace()) {
        fail("the desktop entry " + desktopEntryPath() + " is missing; no type is taken");
        return;
    }
    std::vector<std::string> types;
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        for (std::string& m : mimeTypesOf(t.description)) types.push_back(std::move(m));
    take(types);
}

// Takes every listed type in a single read and write of mimeapps.list.
void XdgAssociations::take(const std::vector<std::string>& types) {
    bool addedSection = false;
    std::string notKept;
    const bool written = edit([&](MimeAppsList&, AssociationEditor& editor) {
        for (const std::string& m : types) {
            switch (editor.associate(m)) {
            case AssociationEditor::Taking::TakenWithNewSection: addedSection = true; break;
            // The failed types are joined with spaces, for example "audio/mpeg audio/ogg", into a
            // single message.
            case AssociationEditor::Taking::BackupNotKept: notKept += (notKept.empty() ? "" : " ") + m; break;
            default: break;
            }
        }
    });
    // Recorded only when the write happened, so undoAllRegistrations removes empty default
    // sections only when this code added the header.
    if (written && addedSection) settings_.writeInt(kBackupSection, kAddedSectionKey, 1);
    if (!notKept.empty())
        fail("cannot keep the previous defaults in " + settings_.fileName() +
             "; left as they are: " + notKept);
    if (written) tellDesktop();
}

// Unlike taking, this does not need the desktop entry. Edit's own failure message stays in
// lastError_.
void XdgAssociations::restoreType(std::string_view description, bool forgetBackup) {
    lastError_.clear();
    const std::vector<std::string> types = mimeTypesOf(description);
    edit([&](MimeAppsList&, AssociationEditor& editor) {
        for (const std::string& m : types) editor.restore(m, forgetBackup);
    });
}

void XdgAssociations::undoAllRegistrations() {
    lastError_.clear();
    std::vector<std::string> types;
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        for (std::string& m : mimeTypesOf(t.description)) types.push_back(std::move(m));
    const bool addedSection = settings_.readInt(kBackupSection, kAddedSectionKey, 0) != 0;
    const bool edited = edit([&](MimeAppsList& list, AssociationEditor& editor) {
        // Our entry goes, so no line may name it any more, backup or not.
        for (const std::string& m : types) editor.restore(m, true, AssociationEditor::WithoutBackup::Drop);
        if (addedSection) list.removeEmptyDefaultSections();
    });
    // The key is cleared only after a successful edit, so a failed undo still removes the sections
    // on a later run.
    if (edited) settings_.removeValue(kBackupSection, kAddedSectionKey);
    // When the folders are unknown, edit has already failed, and no file is removed.
    if (!foldersKnown()) return;
    // The edit's message is set aside so a later removal failure does not hide it; both end up
    // joined as "first; second".
    const std::string error = lastError_;
    for (const std::string& path : {desktopEntryPath(), installedIconPath()}) {
        QFile f(qs(path));
        if (f.exists() && !f.remove()) fail("cannot remove " + path + ": " + f.errorString().toStdString());
    }
    if (!error.empty() && lastError_ != error) lastError_ = error + "; " + lastError_;
    tellDesktop();
}

}  // namespace myravia
