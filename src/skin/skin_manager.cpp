/*
 * Holds the skin reader and runs the skin menu's commands. Instance() returns the manager set by
 * SetInstance if there is one, else a default built on first use from the settings and program
 * folder. ChangeSkin asks for a folder through SkinFolderDialog and hands it to ApplySkinFolder,
 * which stores it in the reader before emitting the three reload signals in order, so every window
 * re-reads the new folder.
 */
#include "skin/skin_manager.h"

#include "base/app_paths.h"
#include "skin/skin_folder_dialog.h"
#include "skin/skin_ids.h"

namespace myravia {

namespace {
SkinManager* g_override = nullptr;
}

SkinManager::SkinManager(std::unique_ptr<SkinReader> reader, QObject* parent)
    : QObject(parent), reader_(std::move(reader)) {}

SkinManager::~SkinManager() {
    // Clears the override so Instance() never returns a destroyed manager.
    if (g_override == this) g_override = nullptr;
}

SkinManager& SkinManager::Instance() {
    if (g_override) return *g_override;
    static SkinManager player(std::make_unique<SkinReader>(SettingsStore(), AppPaths::programFolder()));
    return player;
}

void SkinManager::SetInstance(SkinManager* manager) { g_override = manager; }

bool SkinManager::ChangeSkin(QWidget* owner) {
    // The skins the player comes with (or the user's own folder of them).
    std::string skins = AppPaths::findAsset("skins");
    if (skins.empty()) skins = AppPaths::dataDir();
    // The built-in skin has no folder to show, so the dialog then opens on the skins folder.
    const std::string inUse = reader_->UsesProgramFolder() ? std::string() : reader_->GetSkinFolder();
    const std::string folder = SkinFolderDialog::choose(owner, inUse, skins);
    if (folder.empty()) return false;
    ApplySkinFolder(folder);
    return true;
}

void SkinManager::RemoveSkin() { ApplySkinFolder({}); }

void SkinManager::ApplySkinFolder(const std::string& folder) {
    reader_->SetSkinFolder(folder);
    emit AboutToReloadSkin();
    emit ReloadSkin();
    emit SkinReloaded();
}

bool SkinManager::ExecuteSkinCommand(SkinCommand command, QWidget* owner) {
    switch (command) {
    case SkinCommand::ChangeSkin: ChangeSkin(owner); return true;
    case SkinCommand::RemoveSkin: RemoveSkin(); return true;
    default: return false;
    }
}

}  // namespace myravia
