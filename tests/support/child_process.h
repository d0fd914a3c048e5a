// Runs a program as a child process with extra environment, for tests that
// must kill or stop a real process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace qs_test {

class ChildProcess {
  public:
    using Env = std::vector<std::pair<std::string, std::string>>;

    ChildProcess(const std::vector<std::string>& args, const Env& env) {
        std::vector<std::string> vars;
        for (char** e = environ; *e != nullptr; ++e) vars.emplace_back(*e);
        for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits until it stops on a signal; false when it ended instead.
    bool waitStopped() {
        int status = 0;
        if (::waitpid(pid_, &status, WUNTRACED) != pid_) return false;
        if (WIFSTOPPED(status)) return true;
        done_ = true;
        status_ = status;
        return false;
    }
    // Waits for the end; the raw wait status.
    int wait() {
        if (!done_) {
            ::waitpid(pid_, &status_, 0);
            done_ = true;
        }
        return status_;
    }
    // All it wrote on stdout; call after wait().
    std::string output() {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out_, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        return text;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool done_ = false;
    int status_ = -1;
};

}  // namespace qs_test
