// The real window on a throw-away prefix: lay out files, start it as the
// program would, then look at its controls by name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QStringList>

#include "app/chooser_window.h"
#include "tests/support/prefix_fixture.h"

namespace qs_test {

class WindowRun {
  public:
    WindowRun() = default;
    ~WindowRun();

    TempPrefix& prefix() { return prefix_; }
    // Host path of a drive and folder such as "d:/Calc/quvex" on the fixture drives.
    fs::path host(std::string_view where) const;

    // Creates the window with the program in exeFolder and the working folder
    // cwd (host paths; cwd defaults to C:'s root) and runs its start-up.
    app::ChooserWindow& start(const fs::path& exeFolder, const fs::path& cwd = {});
    // Creates the window without running start-up.
    app::ChooserWindow& create(const fs::path& exeFolder, const fs::path& cwd = {});

    app::ChooserWindow& window() { return *window_; }
    const QStringList& messages() const { return messages_; }

    template <typename T>
    T* control(const char* name) {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

  private:
    TempPrefix prefix_;
    std::optional<platform::System> system_;
    std::unique_ptr<app::ChooserWindow> window_;
    QStringList messages_;
};

// Windows paths compare without regard to case.
bool samePath(const std::string& a, const std::string& b);

}  // namespace qs_test
