#pragma once

#include <QDialog>

#include <functional>

namespace myravia {

class MediaView;

// Carries the playing picture while the player pane is hidden (thumbnail
// form, beside the main window) or over the whole screen (full-screen form).
// It borrows the player pane's media view and gives it back when it goes.
// Where the window system places top-level windows itself (Wayland), the
// thumbnail form sits inside the main window and the full-screen form asks
// for the whole screen.
class ThumbnailPlayerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kThumbnailTemplate = 165;
    static constexpr int kFullScreenTemplate = 185;
    // 92 by 78 dialog units at the usual dialog font.
    static constexpr int kThumbnailWidth = 138;
    static constexpr int kThumbnailHeight = 127;

    // giveBack moves the view back where it came from; empty for the
    // thumbnail form (the main window hands the view back itself).
    ThumbnailPlayerDialog(MediaView* view, bool fullScreen, std::function<void()> giveBack,
                          QWidget* parent = nullptr);
    ~ThumbnailPlayerDialog() override;

    bool IsFullScreenForm() const { return fullScreen_; }
    MediaView* View() const { return view_; }
    // A picture size while the dialog holds the view: the picture keeps filling it.
    void OnPictureSize();
    // Puts the thumbnail beside a main window: left edge at its right edge,
    // bottoms aligned.
    void PlaceBeside(const QRect& frame);
    // Where top-level windows cannot be placed, the thumbnail is a child of
    // the main window: it goes into the bottom-right corner of an area of it.
    void PlaceInside(const QRect& area);
    // Gives the view back now (before the dialog goes).
    void GiveBack();
    // Ends the full-screen form (F8, Esc, a double-click, the menu's Full Screen).
    void LeaveFullScreen();
    // Who acts on the other keys pressed in the full-screen form; true when it did.
    using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    void SetKeyHandler(KeyHandler handler) { keys_ = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Qt::WindowFlags FlagsFor(bool fullScreen, QWidget* parent);

    MediaView* view_;
    bool fullScreen_;
    std::function<void()> giveBack_;
    KeyHandler keys_;
};

}  // namespace myravia
