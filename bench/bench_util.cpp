/*
 * Times child processes and prints the results as readable lines and table rows. A child goes
 * through spawn, which forks and execs it, and then reap, which waits for it and turns the
 * kernel's accounting into a ChildRun; runChild joins the two, while a caller that must act on the
 * running child calls them itself with its own start time. The samples gathered that way go to
 * describe for the log, and their medians to reportRow.
 */
#include "bench/bench_util.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

// Takes a copy because it sorts. An even count averages the middle pair, so {4, 1, 3, 2} gives
// 2.5; an empty sample gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

int envCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) return fallback;
    // atoi gives 0 for text without a leading number, so "abc", "0" and "-3" all end in the
    // fallback, while "12x" counts as 12.
    const int n = std::atoi(text);
    return n > 0 ? n : fallback;
}

TempDir::TempDir(const std::string& tag) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
    pattern += "/qs-bench-" + tag + "-XXXXXX";
    // mkdtemp overwrites the six X in place, so pattern holds the real folder name only after this
    // call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temp folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path makeDriveC(const fs::path& root) {
    const fs::path drive = root / "c";
    fs::create_directories(drive);
    fs::create_directories(root / "prefix" / "dosdevices");
    fs::create_symlink(drive, root / "prefix" / "dosdevices" / "c:");
    return drive;
}

void freshFolder(const fs::path& path) {
    fs::remove_all(path);
    fs::create_directories(path);
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void settleDisk() {
    ::sync();
}

int spawn(const std::vector<std::string>& argv, const fs::path& cwd,
          const std::vector<std::string>& env) {
    // Built before the fork: the child only calls chdir and exec.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    // getenv returns the first match, so a setting passed in env wins over an inherited one of the
    // same name.
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);  // ours come first
    envp.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A failed chdir ends the child with 126 and a failed exec with 127, which the parent sees
        // only as the status from reap. The plain execve takes args[0] as a path; if that fails,
        // execvpe searches PATH, which is how a bare "cp" is found.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(args[0], args.data(), envp.data());
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

ChildRun reap(int pid, Clock::time_point start) {
    int status = 0;
    struct rusage usage {};
    // A signal handled in this process can interrupt the wait, so EINTR just waits again. wait4
    // also fills in the resource usage of this one child.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error("wait4 failed");
    }
    ChildRun run;
    run.seconds = secondsSince(start);
    run.maxRssKb = usage.ru_maxrss;
    auto secs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = secs(usage.ru_utime) + secs(usage.ru_stime);
    // A child killed by SIGKILL (9) reports 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ChildRun runChild(const std::vector<std::string>& argv, const fs::path& cwd) {
    // Taken before the fork, so the cost of starting the program is part of its time.
    const auto start = Clock::now();
    return reap(spawn(argv, cwd), start);
}

void reportRow(const std::string& name, double ours, double reference, const std::string& unit,
               double target) {
    // A reference of zero would divide by zero, so the ratio becomes 0.
    const double ratio = reference > 0 ? ours / reference : 0;
    std::printf("%s: ours %.4g %s, reference %.4g %s, ratio %.2f", name.c_str(), ours, unit.c_str(),
                reference, unit.c_str(), ratio);
    if (target > 0) std::printf(" (target <= %.2f)", target);
    std::printf("\n");
    std::printf("@row %s|%.4g|%.4g|%s|%.2f|%.2f\n", name.c_str(), ours, reference, unit.c_str(),
                ratio, target);
    std::fflush(stdout);
}

void describe(const std::string& label, const std::vector<double>& seconds) {
    // Without samples minmax_element returns end iterators, which must not be dereferenced below.
    if (seconds.empty()) return;
    const auto [lo, hi] = std::minmax_element(seconds.begin(), seconds.end());
    std::printf("  %-34s median %8.2f ms  (min %.2f, max %.2f, n=%zu)\n", label.c_str(),
                median(seconds) * 1e3, *lo * 1e3, *hi * 1e3, seconds.size());
    std::fflush(stdout);
}

}  // namespace bench
