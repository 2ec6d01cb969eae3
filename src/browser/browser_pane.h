#pragma once

#include "browser/browser_state.h"
#include "media/media_address.h"
#include "skin/skin_pane.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;

namespace myravia {

class PageView;
class SettingsStore;

// The skinned "Myravia Browser" window: page history buttons, Open URL, its
// own minimise, maximise and close, docking to the main window's corners.
// Links to media go to the player instead of the page.
class BrowserPane : public SkinPane {
    Q_OBJECT
public:
    // The window's buttons; the numbers are the button ids the skin's buttons carry.
    enum class Command : int {
        None = 0,
        Back = 119,
        Forward = 120,
        Stop = 121,
        Refresh = 122,
        Home = 123,
        Print = 124,
        OpenUrl = 159,
        Search = 126,
        Minimize = 106,
        Maximize = 207,
        Close = 136,
    };

    // Makes the page view the first time the window is shown; by default the
    // web engine's, loaded then and not before.
    using ViewFactory = std::function<std::unique_ptr<PageView>(QWidget* parent)>;

    // settings: where the stored state comes from (nullptr: nothing stored).
    // mainWindow: the window it docks to and follows (may be nullptr).
    BrowserPane(const SettingsStore* settings, QWidget* mainWindow, SkinManager* manager = nullptr);
    ~BrowserPane() override;

    void setPageViewFactory(ViewFactory factory) { factory_ = std::move(factory); }
    void setHomeAddress(const QString& address) { home_ = address; }
    QString homeAddress() const { return home_; }
    // Where the Search button goes.
    static constexpr const char* kSearchPage = "https://duckduckgo.com/";
    // The main window's Browser command: shown as it was last left, and at
    // home when it has not shown a page yet.
    void showAsLastLeft();
    // Shows the window (resized when a size at least its natural size is
    // asked for) and goes to the address.
    void showWith(const QString& address, const QSize& requested = {});
    // Moved (and if need be made smaller) so that the whole window is on the work area.
    void fitOnWorkArea();
    void goHome();

    // Rectangle, zoom and docking as they should be stored now.
    BrowserState state() const;
    void saveState(const SettingsStore& settings) const;
    // The program exits: Close no longer only hides the window.
    void closeForGood();

    PageView* pageView() const { return view_.get(); }
    // The address last asked for or last finished.
    QString currentAddress() const { return address_; }
    // The control standing for a command (skinned button or its plain stand-in).
    QWidget* commandControl(Command command) const;

    // Asks for the address Open URL goes to ("" for none), offering the
    // addresses typed before; the dialog when unset.
    using UrlAsker = std::function<QString(const QString& current, const QStringList& typed)>;
    void setUrlAsker(UrlAsker asker) { askUrl_ = std::move(asker); }

    void ReloadSkin() override;

signals:
    // A link to media: the player should open it; the page stays as it was.
    void mediaLinkOpened(const QString& address, myravia::AddressOrigin origin);
    // Closed by the user: hidden until shown again.
    void hiddenByClose();

protected:
    void OnCommand(CommandId command, SkinButton* button) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        Command command = Command::None;
        std::string section;
        SkinRect place;
        SkinButton* skinned = nullptr;
        QAbstractButton* stand = nullptr;
        bool enabled = true;
    };

    void ensureView();
    void navigate(const QString& address);
    void makeControls();
    void applyControlSkin();
    void layoutChildren();
    void enableControl(Command command, bool enabled);
    void showMaximizeLooks(bool maximized);
    void rememberNormal();
    void takeRect(BrowserState& s) const;
    void followMainWindow();
    void placeFromState();
    QRect workArea() const;

    const SettingsStore* settings_;
    QPointer<QWidget> main_;
    ViewFactory factory_;
    std::unique_ptr<PageView> view_;
    UrlAsker askUrl_;
    QString home_;
    QString address_;
    BrowserState state_;
    QMap<Command, Control> controls_;
    bool placed_ = false;
    bool closingForGood_ = false;
    bool adjusting_ = false;
};

}  // namespace myravia
