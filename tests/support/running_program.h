// Another program running while a test looks: a real child process whose
// command line holds the names a test gives, as a program under Wine shows
// the Windows program it runs. Ended with its test.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qs_test {

// A shell waiting for its end: its command line is `names` (at least one),
// then the shell's own arguments; in its own process group.
class RunningProgram {
  public:
    explicit RunningProgram(std::vector<std::string> names, const std::filesystem::path& cwd = {}) {
        std::vector<std::string> args = std::move(names);
        args.insert(args.begin() + 1, {"-c", "sleep 60; exit"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        // Returns once the shell runs: its command line is there to be read.
        spawned_ = ::posix_spawn(&pid_, "/bin/sh", &actions, &attr, argv.data(), environ) == 0;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningProgram() {
        if (!spawned_) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    bool spawned() const { return spawned_; }

  private:
    pid_t pid_ = 0;
    bool spawned_ = false;
};

}  // namespace qs_test
