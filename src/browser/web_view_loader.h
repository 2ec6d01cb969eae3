#pragma once

#include <memory>
#include <string>

class QWidget;

namespace myravia {

class PageView;

// Makes page views with the web engine, which lives in a module of its own
// so that a player that never shows a page never loads it. Without the
// module, local pages are drawn as rich text.
class WebViewLoader {
public:
    static constexpr const char* kFactorySymbol = "myravia_create_page_view";

    static std::unique_ptr<PageView> Create(QWidget* parent);
    // The module file found, "" when there is none.
    static std::string ModulePath();
    // True once the web engine module has been loaded into this process.
    static bool Loaded();
    // The version of the web engine the module was built with, read without
    // loading it; "" when the module is not installed.
    static std::string EngineVersion();
};

}  // namespace myravia
