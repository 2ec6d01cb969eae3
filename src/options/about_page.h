#pragma once

#include "options/options_services.h"
#include "options/sheet_page.h"

class QFrame;
class QLabel;
class QPushButton;

namespace myravia {

// The About page: the program's icon and name, the local about page in a web
// view, and "Check for &Update".
class AboutPage : public SheetPage {
    Q_OBJECT
public:
    // The program's internal name, as its executable is called.
    static constexpr const char* kInternalName = "mvplayer";
    static constexpr const char* kLatest = "Latest version installed.";
    static constexpr const char* kExitQuestion =
        "To upgrade properly, we higly recommend that you exit Myravia.  Do you want to exit?";
    static constexpr const char* kProductCode = "Quorvix";

    explicit AboutPage(const OptionsServices& services, QWidget* parent = nullptr);

    // The about page's address: "file://" and the installed "about.htm".
    static QString aboutAddress();

    void activate() override;
    void checkForUpdate();
    // The link: the about page in the desktop's browser.
    void openLink();

    QLabel* linkLabel() const { return link_; }
    QPushButton* updateButton() const { return update_; }
    QWidget* webView() const { return view_; }

private:
    void inform(const QString& text, bool warning = false);
    bool ask(const QString& text);
    void open(const QString& address);

    const OptionsServices& services_;
    QLabel* link_ = nullptr;
    QFrame* frame_ = nullptr;
    QWidget* view_ = nullptr;
    QPushButton* update_ = nullptr;
    bool viewTried_ = false;
};

}  // namespace myravia
