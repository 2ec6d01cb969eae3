#pragma once

#include "skin/skin_ids.h"

#include "skin/skin_reader.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace myravia {

// The player's one skin: where it is, and the commands that change it.
// Choosing or removing a skin stores the folder and then tells every skinned
// window to reload, in three steps the main window can take part in:
// aboutToReloadSkin (restore a maximised main window), reloadSkin (every
// window re-reads its values and bitmaps, in the order they connected), and
// skinReloaded (the main window takes its new natural size).
class SkinManager : public QObject {
    Q_OBJECT

public:
    explicit SkinManager(std::unique_ptr<SkinReader> reader, QObject* parent = nullptr);
    ~SkinManager() override;

    // The player's manager: the user's settings and the program folder. Tests
    // may put their own in place (nullptr brings the default back).
    static SkinManager& Instance();
    static void SetInstance(SkinManager* manager);

    SkinReader& Reader() { return *reader_; }
    const SkinReader& Reader() const { return *reader_; }
    // Path of the current skin's description file.
    std::string IniPath() const { return reader_->GetSkinIniPath(); }

    // "&Change Skin...": asks for a folder (OK only for a folder holding a
    // "mvplay*.ini" file) and applies it. False when the user cancels.
    bool ChangeSkin(QWidget* owner);
    // "&Remove Skin": back to the built-in skin.
    void RemoveSkin();
    // Stores the folder (empty removes the skin) and reloads every skinned window.
    void ApplySkinFolder(const std::string& folder);
    // Runs the command when it is one of the skin menu's; false otherwise.
    bool ExecuteSkinCommand(SkinCommand command, QWidget* owner);

signals:
    void AboutToReloadSkin();
    void ReloadSkin();
    void SkinReloaded();

private:
    std::unique_ptr<SkinReader> reader_;
};

}  // namespace myravia
