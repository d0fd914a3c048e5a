#include "tests/app/window_fixture.h"

#include <algorithm>
#include <cctype>

namespace qs_test {

// Members die in reverse order, so messages_ would go before window_, whose message sink writes to
// it; the window is therefore dropped first.
WindowRun::~WindowRun() {
    window_.reset();
}

fs::path WindowRun::host(std::string_view where) const {
    fs::path p = prefix_.root(where.front());
    // "d:/Calc" gives D:'s root plus "Calc"; "c:/" has nothing after its three characters and
    // stays the root.
    if (where.size() > 3) p /= fs::path(where.substr(3));
    return p;
}

app::ChooserWindow& WindowRun::create(const fs::path& exeFolder, const fs::path& cwd) {
    TempPrefix::makeFolder(exeFolder);
    const fs::path exe = TempPrefix::writeFile(exeFolder / "quvex-skins", std::string_view("x"));
    system_.emplace(prefix_.system(cwd.empty() ? prefix_.root('c') : cwd, exe));
    window_ = std::make_unique<app::ChooserWindow>(*system_);
    // Set before start-up runs, so its messages are collected too.
    window_->setMessageSink([this](const QString& text) { messages_ << text; });
    return *window_;
}

app::ChooserWindow& WindowRun::start(const fs::path& exeFolder, const fs::path& cwd) {
    create(exeFolder, cwd).start();
    return *window_;
}

bool samePath(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace qs_test
