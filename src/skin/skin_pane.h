#pragma once

#include "skin/button_layout.h"
#include "skin/skin_ids.h"
#include "skin/skin_rect.h"
#include "skin/skin_tears.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <optional>
#include <string>

namespace myravia {

class SkinButton;
class SkinManager;

// Base of every skinned window (player pane, library pane, browser window,
// and the main window if it wants): a window bitmap with tears, the stretched
// outline and face, a size grip, the context menu hook and the skin commands
// passed on to the main window.
class SkinPane : public QWidget {
    Q_OBJECT

public:
    enum class Kind {
        Pane,        // one tear per axis, 20 by 20 grip
        MainWindow,  // two horizontal tears growing evenly, 27 by 20 grip
    };

    struct Config {
        std::string section;             // e.g. "Player"
        std::string file;                // default of "Graphic"
        int resource = 0;                // built-in bitmap
        std::optional<SkinTears> tears;  // none: the middle of the bitmap
        Kind kind = Kind::Pane;
    };

    // manager: nullptr means the player's own (SkinManager::instance()).
    explicit SkinPane(Config config, QWidget* parent = nullptr, SkinManager* manager = nullptr);

    // Re-reads tears and the window bitmap and rebuilds outline and face.
    // Derived windows extend it to re-read their elements (call this first).
    virtual void ReloadSkin();

    const Config& PaneConfig() const { return config_; }
    SkinManager& Manager() const { return *manager_; }
    std::string IniPath() const;
    const QImage& WindowBitmap() const { return bitmap_; }
    const SkinTears& Tears() const { return tears_; }
    int ExtraX() const { return extraX_; }
    int ExtraY() const { return extraY_; }
    // Bitmap size less its margin row and column.
    QSize NaturalSize() const;
    // A proposed size widened and heightened to at least the natural size.
    QSize SnapToNatural(const QSize& proposed) const;
    // The outline now set (also when the platform does not clip to it).
    const QRegion& Shape() const { return shape_; }
    QSize CurrentSize() const { return currentSize_; }
    // The colour key is shown as fully transparent pixels of a translucent
    // window (the mask still limits input).
    bool KeyedByTransparency() const;
    QRect GripRect() const { return grip_; }

    // Skin readers on this window's description file.
    SkinRect ReadRect(const std::string& section, const SkinRect& defaults) const;
    ButtonLayout ReadLayout(const std::string& section, const ButtonLayout& defaults) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    bool LoadBitmap(QImage& target, const std::string& fileName, int resourceId) const;

signals:
    // A skin command (change, remove, look for new skins) for the main window.
    void CommandToMainWindow(myravia::CommandId commandId);
    // The main window's context menu is wanted at this screen position.
    void ContextMenuRequested(const QPoint& globalPos);
    // A button command the pane does not handle itself.
    void CommandRequested(myravia::CommandId commandId);

public slots:
    void OnButtonCommand(myravia::CommandId commandId, myravia::SkinButton* button);

protected:
    // Buttons and menus arrive here; the skin commands go on to the main window.
    virtual void OnCommand(CommandId id, SkinButton* button);
    // Right-button release on the face, or the keyboard's menu key.
    virtual void ContextMenuHook(const QPoint& globalPos);
    // Builds outline and grip for the current size.
    void RebuildShape();

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void LoadWindowBitmap();

    Config config_;
    SkinManager* manager_;
    QImage bitmap_;
    SkinTears tears_;
    int extraX_ = 0;
    int extraY_ = 0;
    QRegion shape_;
    QSize currentSize_;
    QRect grip_;
    bool overGrip_ = false;
};

}  // namespace myravia
