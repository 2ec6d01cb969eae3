#include "settings_store.h"

#include <QSettings>
#include <QString>

#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace myravia {

namespace {

// "Player\WMP" names a nested section.
QString groupName(std::string_view section) {
    QString g = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size()));
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g;
}

QString keyName(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// The settings are the user's own. A store written for the first time is
// made empty at 0600 before the write: QSettings keeps the mode of the file
// it replaces, and would give a new one to everyone to read.
void syncPrivately(QSettings& s) {
    const std::string name = s.fileName().toStdString();
    if (!name.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ec);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) ::close(fd);
    }
    s.sync();
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::string iniPath) : iniPath_(std::move(iniPath)) {}

static std::unique_ptr<QSettings> openStore(const std::string& iniPath) {
    if (iniPath.empty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QString::fromLatin1(SettingsStore::kCompany),
                                           QString::fromLatin1(SettingsStore::kApplication));
    return std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat);
}

int SettingsStore::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    auto s = openStore(iniPath_);
    s->beginGroup(groupName(section));
    const QVariant v = s->value(keyName(key));
    if (!v.isValid()) return defaultValue;
    bool ok = false;
    // Stored as text in the INI file: a full 32-bit value, signed or not.
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < -2147483648LL || n > 4294967295LL) return defaultValue;
    return static_cast<int>(static_cast<unsigned int>(n));
}

bool SettingsStore::writeInt(std::string_view section, std::string_view key, int value) const {
    auto s = openStore(iniPath_);
    s->beginGroup(groupName(section));
    s->setValue(keyName(key), value);
    s->endGroup();
    syncPrivately(*s);
    return s->status() == QSettings::NoError;
}

bool SettingsStore::writeInts(std::string_view section,
                              std::initializer_list<std::pair<std::string_view, int>> values) const {
    auto s = openStore(iniPath_);
    s->beginGroup(groupName(section));
    for (const auto& [key, value] : values) s->setValue(keyName(key), value);
    s->endGroup();
    syncPrivately(*s);
    return s->status() == QSettings::NoError;
}

std::string SettingsStore::readString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    auto s = openStore(iniPath_);
    s->beginGroup(groupName(section));
    const QVariant v = s->value(keyName(key));
    if (!v.isValid()) return std::string(defaultValue);
    // A hand-edited value with an unquoted comma comes back as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1String(", ")).toStdString();
    return v.toString().toStdString();
}

bool SettingsStore::writeString(std::string_view section, std::string_view key,
                                std::string_view value) const {
    auto s = openStore(iniPath_);
    s->beginGroup(groupName(section));
    // Stored as a string even when the text looks like a number or a list.
    s->setValue(keyName(key),
                QVariant(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))));
    s->endGroup();
    syncPrivately(*s);
    return s->status() == QSettings::NoError;
}

bool SettingsStore::removeValue(std::string_view section, std::string_view key) const {
    auto s = openStore(iniPath_);
    s->beginGroup(groupName(section));
    s->remove(keyName(key));
    s->endGroup();
    s->sync();
    return s->status() == QSettings::NoError;
}

std::string SettingsStore::fileName() const { return openStore(iniPath_)->fileName().toStdString(); }

void SettingsStore::writeBackStartupDefaults() const {
    if (readInt("Options", "ShowMoreInfo", 1) != 0) writeInt("Options", "ShowMoreInfo", 1);
    if (readInt("Options", "OpenNewWindow", 0) == 0) writeInt("Options", "OpenNewWindow", 0);
}

int SettingsStore::writeBackAlwaysOnTop() const {
    const int v = readInt("Options", "AlwaysOnTop", 1);
    if (v != 0) writeInt("Options", "AlwaysOnTop", 1);
    return v;
}

}  // namespace myravia
