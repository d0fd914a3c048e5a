// What every benchmark here shares: wall clock, medians, temp folders,
// child processes with their peak memory, and the one line per result that
// bench/run.sh gathers into its table.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values);

// Positive integer from the environment, else the fallback.
int envCount(const char* name, int fallback);

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
  public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A Wine-style prefix root/prefix whose drive C: is root/c; returns root/c.
std::filesystem::path makeDriveC(const std::filesystem::path& root);

// An empty folder at path, whatever was there.
void freshFolder(const std::filesystem::path& path);

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Dirty pages of the previous step written out, so that no run pays for
// the writeback of another.
void settleDisk();

struct ChildRun {
    int status = -1;  // exit status, or 128 + signal
    double seconds = 0;
    double cpuSeconds = 0;  // user + system: less hurt by other load than wall time
    long maxRssKb = 0;
};

// Starts a program (fork, exec) in cwd (empty: ours) with extra "NAME=value"
// settings added to our environment. Exits the benchmark when exec fails.
int spawn(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {},
          const std::vector<std::string>& env = {});
// Waits for a child to end; seconds counted from start.
ChildRun reap(int pid, Clock::time_point start);
// Both of the above: a program run to its end.
ChildRun runChild(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {});

// One row of the final table: "@row name|ours|reference|unit|ratio|target".
// Ratios are ours / reference, lower is better; a target <= 0 marks a row
// that only informs.
void reportRow(const std::string& name, double ours, double reference, const std::string& unit,
               double target);

// Prints a sample's median with its spread, for the log.
void describe(const std::string& label, const std::vector<double>& seconds);

}  // namespace bench
