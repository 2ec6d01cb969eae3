/*
 * The browser window: a skinned pane with navigation and window buttons, a web view created on
 * first use, and placement that docks it to the main window where the application may position
 * top-level windows. The constructor reads BrowserState, builds the controls, places the window
 * from that state and hides it. The main window's move and resize events reach followMainWindow
 * through the event filter. adjusting_ marks moves the code makes itself, so moveEvent does not
 * treat them as drags. placed_ records that a geometry has been set, so closing and state() may
 * learn the rectangle. The view's callbacks drive the Back and Forward buttons, the current
 * address and media links.
 */
#include "browser/browser_pane.h"

#include "skin/window_system.h"

#include "base/settings_store.h"
#include "browser/browser_docking.h"
#include "browser/media_link_rule.h"
#include "browser/open_url_dialog.h"
#include "browser/typed_addresses.h"
#include "browser/page_view.h"
#include "browser/web_view_loader.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_ids.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this wrapper at file scope.
static void registerBrowserResources() { Q_INIT_RESOURCE(builtin_browser); }

namespace myravia {

namespace {

constexpr std::string_view kNavigationFile = "browserbtn.bmp";
constexpr int kNavigationBitmap = 143;
constexpr std::string_view kWindowButtonFile = "browser_closeminbtn.bmp";
constexpr std::string_view kSharedWindowButtonFile = "closeminbtn.bmp";
// The web view's place in the window bitmap.
constexpr SkinRect kViewPlace{14, 53, 459, 269};

SkinPane::Config browserConfig() {
    const SkinCatalogue::Window& w = SkinCatalogue::browser();
    return SkinPane::Config{std::string(w.section), std::string(w.file), w.resource, std::nullopt,
                            SkinPane::Kind::Pane};
}

// Right and bottom come from the width and height because QRect::right() is left + width - 1,
// while BrowserDocking::Rect is exclusive.
BrowserDocking::Rect toRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

using Command = BrowserPane::Command;

bool isWindowButton(Command command) {
    return command == Command::Minimize || command == Command::Maximize || command == Command::Close;
}

// The window buttons take the looks of the main window's same buttons.
const SkinCatalogue::Button* windowButtonDefaults(Command command) {
    switch (command) {
    case Command::Minimize: return SkinCatalogue::findButton("Minimize");
    case Command::Maximize: return SkinCatalogue::findButton("Maximize");
    case Command::Close: return SkinCatalogue::findButton("NavigatorClose");
    default: return nullptr;
    }
}

// Exact, case-sensitive lookup. A section with no entry gives None, and makeControls skips it.
Command commandOf(std::string_view section) {
    static const std::pair<std::string_view, Command> kCommands[] = {
        {"BrowserBack", Command::Back},    {"BrowserForward", Command::Forward},
        {"BrowserStop", Command::Stop},    {"BrowserRefresh", Command::Refresh},
        {"BrowserHome", Command::Home},    {"BrowserPrint", Command::Print},
        {"BrowserURL", Command::OpenUrl},  {"BrowserSearch", Command::Search},
        {"BrowserMin", Command::Minimize}, {"BrowserMax", Command::Maximize},
        {"BrowserClose", Command::Close},
    };
    for (const auto& [name, command] : kCommands)
        if (name == section) return command;
    return Command::None;
}

}  // namespace

BrowserPane::BrowserPane(const SettingsStore* settings, QWidget* mainWindow, SkinManager* manager)
    : SkinPane(browserConfig(), nullptr, manager), settings_(settings), main_(mainWindow) {
    // The static makes the resource registration run once per process, however many panes are
    // built.
    static const bool registered = (registerBrowserResources(), true);
    (void)registered;
    setWindowTitle(QStringLiteral("Myravia Browser"));
    // Closing only hides the pane, so the same object is shown again later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (settings_) state_ = BrowserState::Read(*settings_);
    makeControls();
    placeFromState();
    // Moves and resizes of the main window arrive in eventFilter and move a docked pane with it.
    if (main_) main_->installEventFilter(this);
    hide();
}

BrowserPane::~BrowserPane() {
    if (main_) main_->removeEventFilter(this);
    // The view's widget is a child and goes with the window; the view object
    // must not outlive it.
    view_.reset();
}

// Each catalogue element with a known command gets two widgets: a plain tool button, shown when
// the skin gives no usable bitmap, and a SkinButton, hidden until applyControlSkin shows it.
void BrowserPane::makeControls() {
    for (const SkinCatalogue::Element& e : SkinCatalogue::browserElements()) {
        Control c;
        c.command = commandOf(e.section);
        if (c.command == Command::None) continue;
        c.section = std::string(e.section);
        const QString tip = QString::fromUtf8(e.tooltip.data(), static_cast<int>(e.tooltip.size()));
        auto* stand = new QToolButton(this);
        stand->setText(tip);
        stand->setToolTip(tip);
        stand->setAutoRaise(true);
        stand->setStyleSheet(
            QStringLiteral("QToolButton { color: rgb(0, 225, 0); background: rgba(0, 0, 0, 160); border: 1px "
                           "solid rgb(0, 120, 0); }"
                           "QToolButton:disabled { color: rgb(70, 90, 70); }"
                           "QToolButton:hover { background: rgb(0, 60, 0); }"));
        const CommandId command = ToCommandId(c.command);
        // The plain button routes its clicks through OnCommand like a skinned click, but with no
        // button to release.
        connect(stand, &QToolButton::clicked, this, [this, command] { OnCommand(command, nullptr); });
        c.stand = stand;
        c.skinned = new SkinButton(this);
        c.skinned->setToolTip(tip);
        c.skinned->hide();
        controls_.insert(c.command, c);
    }
    applyControlSkin();
    // Back and Forward stay disabled until the view's history listener reports that there is
    // somewhere to go.
    enableControl(Command::Back, false);
    enableControl(Command::Forward, false);
}

// index counts only navigation buttons, so the n-th of them defaults to the n-th column of the
// strip. With place width 22, w is 23, and the third navigation button's looks sit at x 46, at y
// 0, h, 2h and 3h.
void BrowserPane::applyControlSkin() {
    int index = 0;
    for (const SkinCatalogue::Element& e : SkinCatalogue::browserElements()) {
        auto it = controls_.find(commandOf(e.section));
        if (it == controls_.end()) continue;
        Control& c = it.value();
        c.place = ReadRect(c.section, e.place);
        QImage image;
        ButtonLayout layout;
        if (isWindowButton(c.command)) {
            const SkinCatalogue::Button* def = windowButtonDefaults(c.command);
            const std::string file = ReadString(c.section, "Graphic", std::string(kWindowButtonFile));
            // When the browser's own file fails to load, the shared window-button file is tried
            // instead.
            if (!LoadBitmap(image, file, 0))
                LoadBitmap(image, std::string(kSharedWindowButtonFile), skin_ids::kCloseMinBitmap);
            layout = ReadLayout(c.section, def ? def->layout : ButtonLayout{});
        } else {
            // One column per navigation button: normal, raised, pushed and
            // disabled looks from the top down.
            const int w = c.place.width() + 1;
            const int h = c.place.height() + 1;
            const ButtonLayout def{w, h, index * w, 0, index * w, h, index * w, 2 * h, index * w, 3 * h};
            const std::string file = ReadString(c.section, "Graphic", std::string(kNavigationFile));
            LoadBitmap(image, file, kNavigationBitmap);
            layout = ReadLayout(c.section, def);
            ++index;
        }
        const CommandId id = ToCommandId(c.command);
        // A button is skinned only when the bitmap loaded, the layout has a positive size and
        // Create or Apply succeeds. Create runs the first time; after a reload the button already
        // has its command and Apply is used.
        const bool skinned =
            !image.isNull() && layout.width > 0 && layout.height > 0 &&
            (c.skinned->HasCommand() ? c.skinned->Apply(c.place.left, c.place.top, image, layout)
                                     : c.skinned->Create(this, id, c.place.left, c.place.top, image, layout));
        // A null place hides both widgets; otherwise exactly one of the two is shown.
        c.skinned->setVisible(skinned && !c.place.isNull());
        c.stand->setVisible(!skinned && !c.place.isNull());
        // The enabled state is set again because the looks may just have been replaced.
        c.skinned->Enable(c.enabled);
        c.stand->setEnabled(c.enabled);
    }
    // Apply above installed the plain maximize layout, so the restore look is put back when the
    // window is maximized.
    showMaximizeLooks(isMaximized());
    layoutChildren();
}

void BrowserPane::ReloadSkin() {
    SkinPane::ReloadSkin();
    applyControlSkin();
}

void BrowserPane::layoutChildren() {
    for (const Control& c : controls_) {
        // The window buttons keep to the right edge; the page buttons stay together.
        const int x =
            c.place.left + (isWindowButton(c.command) && c.place.left > Tears().left ? ExtraX() : 0);
        // The +1 matches the button size the default layouts above use for this place.
        const QRect r(x, c.place.top, c.place.width() + 1, c.place.height() + 1);
        if (c.skinned->isVisible() || c.skinned->HasCommand()) c.skinned->move(r.topLeft());
        c.stand->setGeometry(r);
    }
    if (view_) {
        const SkinRect v = kViewPlace;
        // The web view grows with the window by ExtraX() and ExtraY().
        view_->Widget()->setGeometry(v.left, v.top, v.width() + ExtraX(), v.height() + ExtraY());
    }
}

QWidget* BrowserPane::commandControl(Command command) const {
    auto it = controls_.find(command);
    if (it == controls_.end()) return nullptr;
    // Whichever of the two widgets is currently shown.
    return it->skinned->isHidden() ? static_cast<QWidget*>(it->stand) : static_cast<QWidget*>(it->skinned);
}

void BrowserPane::enableControl(Command command, bool enabled) {
    auto it = controls_.find(command);
    if (it == controls_.end()) return;
    it->enabled = enabled;
    it->stand->setEnabled(enabled);
    it->skinned->Enable(enabled);
}

void BrowserPane::showMaximizeLooks(bool maximized) {
    auto it = controls_.find(Command::Maximize);
    if (it == controls_.end()) return;
    const QString tip = maximized ? QStringLiteral("Restore") : QStringLiteral("Maximize");
    it->stand->setText(tip);
    it->stand->setToolTip(tip);
    it->skinned->setToolTip(tip);
    if (!it->skinned->HasCommand()) return;
    // When maximized, the restore button's layout is used; otherwise the main window's maximize
    // defaults.
    const SkinCatalogue::Button& look =
        maximized ? SkinCatalogue::restoreButton() : *windowButtonDefaults(Command::Maximize);
    QImage image;
    const std::string file = ReadString(it->section, "Graphic", std::string(kWindowButtonFile));
    if (!LoadBitmap(image, file, 0))
        LoadBitmap(image, std::string(kSharedWindowButtonFile), skin_ids::kCloseMinBitmap);
    it->skinned->Apply(it->skinned->x(), it->skinned->y(), image, look.layout);
}

void BrowserPane::ensureView() {
    if (view_) return;
    // factory_ when set, otherwise WebViewLoader. When neither gives a view, view_ stays empty,
    // every view command does nothing, and the next call tries again.
    view_ = factory_ ? factory_(this) : WebViewLoader::Create(this);
    if (!view_) return;
    view_->SetLinkFilter([this](const QString& address) {
        if (!MediaLinkRule::IsMediaLink(address.toStdString())) return false;
        // A link on a page from the web may play only what is on the web.
        const std::string page = view_ ? view_->Address().toStdString() : std::string();
        const std::string scheme = MediaAddress::SchemeOf(page);
        // An empty page or about:blank counts as the user's own request, a file: page as a local
        // document, and anything else as a network document.
        const AddressOrigin origin = page.empty() || page == "about:blank" ? AddressOrigin::User
                                     : scheme == "file"                    ? AddressOrigin::LocalDocument
                                                                           : AddressOrigin::NetworkDocument;
        // Told after the view has refused the page, not from inside its check.
        QMetaObject::invokeMethod(
            this, [this, address, origin] { emit mediaLinkOpened(address, origin); }, Qt::QueuedConnection);
        // Returning true keeps the view from opening the media link itself.
        return true;
    });
    view_->SetHistoryListener([this](bool back, bool forward) {
        enableControl(Command::Back, back);
        enableControl(Command::Forward, forward);
    });
    view_->SetLoadListener([this](const QString& address) { address_ = address; });
    // Made a child of the pane, so the widget goes with the window, as the destructor relies on.
    view_->Widget()->setParent(this);
    view_->Widget()->show();
    layoutChildren();
}

void BrowserPane::navigate(const QString& address) {
    if (address.isEmpty()) return;
    ensureView();
    // address_ is set before navigating, so it holds the request even when no view could be made.
    address_ = address;
    if (view_) view_->Navigate(address);
}

void BrowserPane::goHome() { navigate(home_); }

void BrowserPane::showAsLastLeft() {
    if (isHidden() || isMinimized()) {
        // A hidden or minimized pane comes back maximized or normal as it was last left. The home
        // page loads only when nothing has been loaded yet.
        if (state_.zoomed) showMaximized();
        else
            showNormal();
    }
    raise();
    if (address_.isEmpty()) goHome();
}

void BrowserPane::showWith(const QString& address, const QSize& requested) {
    const bool mainZoomed = main_ && main_->isMaximized();
    if (isHidden() || isMinimized()) {
        // A docked pane opens maximized with a maximized main window, as does one stored zoomed.
        if ((mainZoomed && state_.Docked()) || state_.zoomed) showMaximized();
        else
            showNormal();
    }
    const QSize natural = NaturalSize();
    // A size smaller than the window's own in either direction is no size at all.
    if (requested.width() >= natural.width() - 1 && requested.height() >= natural.height() - 1 &&
        requested.isValid() && !requested.isEmpty()) {
        // Maximized windows are restored first, so the resize takes effect.
        if (isMaximized()) showNormal();
        resize(requested);
        fitOnWorkArea();
    }
    raise();
    activateWindow();
    navigate(address);
}

void BrowserPane::fitOnWorkArea() {
    if (isMaximized() || isMinimized()) return;
    const QRect work = workArea();
    // Never below its own size; a screen smaller than that keeps the top-left corner in sight.
    const QSize size = SnapToNatural(this->size().boundedTo(work.size()));
    // With a work area from 0 to 1024 and width 500, x 800 becomes 524. When the window is wider
    // than the work area, the max keeps its left edge on screen.
    const int left = std::max(work.left(), std::min(x(), work.left() + work.width() - size.width()));
    const int top = std::max(work.top(), std::min(y(), work.top() + work.height() - size.height()));
    if (size != this->size()) resize(size);
    if (QPoint(left, top) != pos()) move(left, top);
}

void BrowserPane::OnCommand(CommandId command, SkinButton* button) {
    // The skinned button is released before acting, since some commands open a modal dialog.
    if (button) button->Release();
    switch (static_cast<Command>(command)) {
    case Command::Back:
        if (view_) view_->Back();
        return;
    case Command::Forward:
        if (view_) view_->Forward();
        return;
    case Command::Stop:
        if (view_) view_->Stop();
        return;
    case Command::Refresh:
        if (view_) view_->Refresh();
        return;
    case Command::Home: goHome(); return;
    case Command::Print:
        if (view_) view_->Print();
        return;
    case Command::OpenUrl: {
        // The view's current address when there is a view, otherwise the last requested one.
        const QString current = view_ ? view_->Address() : address_;
        QStringList list;
        if (settings_)
            for (const std::string& a : TypedAddresses(*settings_).Load()) list << QString::fromStdString(a);
        QString typed;
        if (askUrl_) {
            // askUrl_ replaces the dialog when it is set.
            typed = askUrl_(current, list);
        } else {
            OpenUrlDialog dialog(current, list, this);
            if (dialog.exec() == QDialog::Accepted) typed = dialog.address();
        }
        // A cancelled or empty entry is neither recorded nor opened.
        if (typed.isEmpty()) return;
        if (settings_) TypedAddresses(*settings_).Record(typed.toStdString());
        navigate(typed);
        return;
    }
    case Command::Search: navigate(QString::fromLatin1(kSearchPage)); return;
    case Command::Minimize: showMinimized(); return;
    case Command::Maximize:
        if (isMaximized()) showNormal();
        else
            showMaximized();
        return;
    case Command::Close:
        // Closed as a window is closed, so every way of closing goes one way.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    // Commands the browser does not handle go to the base pane.
    default: SkinPane::OnCommand(command, button);
    }
}

// The flag makes closeEvent skip the home reset and the hiddenByClose signal.
void BrowserPane::closeForGood() {
    closingForGood_ = true;
    close();
}

void BrowserPane::closeEvent(QCloseEvent* event) {
    // The rectangle is taken before the window hides, while its geometry is still current.
    rememberNormal();
    event->accept();  // hidden, never destroyed here: the main window owns it
    if (closingForGood_) return;
    // The page goes back to home, so the next show starts there.
    if (view_ && !home_.isEmpty()) navigate(home_);
    emit hiddenByClose();
}

// Where the window system keeps top-level positions to itself, only the size
// is learnt: the stored position (and docking) stays as an X11 session left it.
void BrowserPane::takeRect(BrowserState& s) const {
    // A maximized window stores its restored rectangle, so the next normal show gets the normal
    // size.
    const QRect r = isMaximized() && normalGeometry().isValid() ? normalGeometry() : geometry();
    if (WindowSystem::PlacesTopLevels() || !s.HasRect()) {
        s.left = r.left();
        s.top = r.top();
    }
    // The size is applied to whatever left and top the state now holds.
    s.right = s.left + r.width();
    s.bottom = s.top + r.height();
    s.zoomed = isMaximized();
}

void BrowserPane::rememberNormal() {
    // Before the first placement the geometry is Qt's default and is not stored.
    if (!placed_) return;
    takeRect(state_);
}

BrowserState BrowserPane::state() const {
    BrowserState s = state_;
    // Only a visible, placed pane adds its live geometry; a hidden one reports what was remembered
    // at close.
    if (placed_ && isVisible()) takeRect(s);
    return s;
}

void BrowserPane::saveState(const SettingsStore& settings) const { state().Write(settings); }

QRect BrowserPane::workArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen, a 1024x768 area at the origin is assumed.
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void BrowserPane::placeFromState() {
    // The stored position is kept, but the size is always the natural size.
    if (!state_.HasRect()) return;  // placed below the main window when first shown
    const QSize natural = NaturalSize();
    if (!WindowSystem::PlacesTopLevels()) {
        // The compositor places the window, beside its main window.
        adjusting_ = true;
        resize(natural);
        adjusting_ = false;
        placed_ = true;
        return;
    }
    BrowserDocking::Rect r{state_.left, state_.top, state_.left + natural.width(),
                           state_.top + natural.height()};
    // A docked pane is put against the main window's current frame; a floating one is pulled back
    // onto the work area.
    if (state_.Docked() && main_)
        r = BrowserDocking::Follow(r, toRect(main_->frameGeometry()), state_.parentSide, state_.thisSide);
    else
        r = BrowserDocking::PullOntoWorkArea(r, toRect(workArea()));
    adjusting_ = true;
    setGeometry(r.left, r.top, r.width(), r.height());
    adjusting_ = false;
    placed_ = true;
}

void BrowserPane::showEvent(QShowEvent* event) {
    if (!WindowSystem::PlacesTopLevels()) {
        // The nearest Wayland has to docking: a window that belongs to the
        // main window, kept above it and placed with it by the compositor.
        if (main_ && windowHandle() && main_->windowHandle())
            windowHandle()->setTransientParent(main_->windowHandle());
        // First show under a compositor: only the natural size is set.
        if (!placed_) {
            placed_ = true;
            adjusting_ = true;
            resize(NaturalSize());
            adjusting_ = false;
        }
    } else if (!placed_) {
        placed_ = true;
        const int height = NaturalSize().height();
        const BrowserDocking::Rect r =
            main_ ? BrowserDocking::FirstPlacement(toRect(main_->frameGeometry()), height)
                  : BrowserDocking::Rect{0, 0, NaturalSize().width(), height};
        adjusting_ = true;
        // The width is at least the natural width, even below a narrower main window.
        setGeometry(r.left, r.top, std::max(r.width(), NaturalSize().width()), r.height());
        adjusting_ = false;
        if (main_) {
            // Snap on the two frames decides the docked corners; when no pair is within the
            // margin, the stored corners stay as they were.
            if (const auto dock =
                    BrowserDocking::Snap(toRect(frameGeometry()), toRect(main_->frameGeometry()))) {
                state_.parentSide = dock->parentSide;
                state_.thisSide = dock->thisSide;
            }
        }
    }
    SkinPane::showEvent(event);
    // The view is made on first show, after the base class has shown the window.
    ensureView();
}

void BrowserPane::resizeEvent(QResizeEvent* event) {
    SkinPane::resizeEvent(event);
    layoutChildren();
}

void BrowserPane::moveEvent(QMoveEvent* event) {
    SkinPane::moveEvent(event);
    // Moves made by this code, and moves of hidden, maximized or minimized windows, are not drags.
    if (adjusting_ || !isVisible() || isMaximized() || isMinimized()) return;
    if (!WindowSystem::PlacesTopLevels()) return;  // positions are the compositor's
    BrowserDocking::Rect now = toRect(frameGeometry());
    std::optional<BrowserDocking::Dock> dock;
    if (main_ && main_->isVisible()) dock = BrowserDocking::Snap(now, toRect(main_->frameGeometry()));
    BrowserDocking::Rect target = now;
    if (dock) {
        state_.parentSide = dock->parentSide;
        state_.thisSide = dock->thisSide;
        target = dock->pane;
    } else {
        // A pane dragged out of the snap margin becomes floating, with both sides 0.
        state_.parentSide = state_.thisSide = 0;
        target = BrowserDocking::KeepWhileDragged(now, toRect(workArea()));
    }
    // The correction is applied as a difference from the current position, so frame offsets do not
    // matter, and only when there is one.
    if (target.left != now.left || target.top != now.top) {
        adjusting_ = true;
        move(pos() + QPoint(target.left - now.left, target.top - now.top));
        adjusting_ = false;
    }
}

void BrowserPane::followMainWindow() {
    if (!main_ || !state_.Docked() || isHidden() || isMaximized() || isMinimized()) return;
    if (!WindowSystem::PlacesTopLevels()) return;  // the compositor keeps it with the main window
    const BrowserDocking::Rect now = toRect(frameGeometry());
    const BrowserDocking::Rect target =
        BrowserDocking::Follow(now, toRect(main_->frameGeometry()), state_.parentSide, state_.thisSide);
    // Follow gives back the same rectangle when the pane is already in place.
    if (target == now) return;
    adjusting_ = true;
    move(pos() + QPoint(target.left - now.left, target.top - now.top));
    adjusting_ = false;
}

bool BrowserPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        followMainWindow();
    // The event is never consumed here; the main window still gets it.
    return SkinPane::eventFilter(watched, event);
}

void BrowserPane::changeEvent(QEvent* event) {
    SkinPane::changeEvent(event);
    // The maximize looks follow every state change, including ones made by the window system
    // rather than the buttons.
    if (event->type() == QEvent::WindowStateChange) showMaximizeLooks(isMaximized());
}

}  // namespace myravia
