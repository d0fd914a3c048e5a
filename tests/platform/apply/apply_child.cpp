// A test's stand-in for the program at the moment it applies a skin, so a
// test can kill it, stop it, or take system calls away from it for real:
//
//   apply_child <prefix> <from folder> <to folder> [names...]
//
// On the drives of the Wine-style prefix it copies the names from one folder
// to the other as OK does (or, with QS_RECOVER=1, recovers the destination
// as a start does). Exit status 0 when it succeeded, 3 with "error: <message>"
// on stdout when it was refused. Environment:
//   QS_TRACE=1           prints each step of the apply on stdout as it is done
//   QS_STOP_AT=<n>:KILL  raises SIGKILL (or :STOP, SIGSTOP) right after step n
//                        (1 = first), or after the first step of that name
//   QS_DENY=<errno>      link, linkat, copy_file_range and sendfile fail with
//                        that errno, as on a kernel or file system without them
//   QS_LOOKS=<folder>    keeps the looks in "(previous look)" and "(original
//                        look)" of that folder (a Windows path), as OK does
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/apply/skin_apply.h"
#include "platform/base/faults.h"
#include "platform/windows/system.h"

namespace {

std::atomic<int> gSteps{0};
int gStopAt = 0;
std::optional<platform::faults::Step> gStopStep;
int gSignal = SIGKILL;
bool gTrace = false;

void onStep(platform::faults::Step step) {
    const int n = ++gSteps;
    if (gTrace) {
        const std::string line = std::to_string(n) + " " + platform::faults::nameOf(step) + "\n";
        ssize_t ignored = ::write(STDOUT_FILENO, line.data(), line.size());
        static_cast<void>(ignored);
    }
    static std::atomic<bool> stopped{false};
    if ((n == gStopAt || (gStopAt == 0 && gStopStep == step)) && !stopped.exchange(true)) {
        ::raise(gSignal);
    }
}

sock_filter statement(std::uint16_t code, std::uint32_t k) {
    return sock_filter{code, 0, 0, k};
}
sock_filter jumpIfEqual(std::uint32_t k, std::uint8_t yes, std::uint8_t no) {
    return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, yes, no, k};
}

bool denyCopyCalls(int err) {
#if defined(__x86_64__)
    const std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    const std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    std::vector<long> calls = {SYS_linkat, SYS_copy_file_range, SYS_sendfile};
#ifdef SYS_link
    calls.push_back(SYS_link);
#endif
    std::vector<sock_filter> f = {
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        jumpIfEqual(arch, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long nr : calls) {
        f.push_back(jumpIfEqual(static_cast<std::uint32_t>(nr), 0, 1));
        f.push_back(
            statement(BPF_RET | BPF_K,
                      SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(err) & SECCOMP_RET_DATA)));
    }
    f.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog prog{static_cast<unsigned short>(f.size()), f.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: apply_child <prefix> <from> <to> [names...]\n");
        return 2;
    }
    gTrace = std::getenv("QS_TRACE") != nullptr;
    if (const char* stop = std::getenv("QS_STOP_AT")) {
        gStopAt = std::atoi(stop);
        const std::string name = std::string(stop).substr(0, std::string(stop).find(':'));
        gStopStep = platform::faults::stepNamed(name);
        // A step the jobs never take would let the child run to its end.
        if (gStopAt == 0 && !gStopStep) {
            std::fprintf(stderr, "apply_child: no step is named %s\n", name.c_str());
            return 2;
        }
        gSignal = std::strstr(stop, ":STOP") != nullptr ? SIGSTOP : SIGKILL;
    }
    if (const char* deny = std::getenv("QS_DENY");
        deny != nullptr && !denyCopyCalls(std::atoi(deny))) {
        std::fprintf(stderr, "apply_child: cannot take the calls away: %s\n", std::strerror(errno));
        return 2;
    }
    platform::faults::setStepHook(onStep);
    const platform::System system(platform::DriveTable::fromPrefix(argv[1]), "/", "/");
    const std::vector<std::string> names(argv + 4, argv + argc);
    platform::apply::LookFolders looks;
    if (const char* home = std::getenv("QS_LOOKS")) {
        looks = {std::string(home) + "\\(previous look)", std::string(home) + "\\(original look)"};
    }
    const auto r = std::getenv("QS_RECOVER") != nullptr
                       ? platform::apply::SkinApply(system).recover(argv[3], looks)
                       : platform::apply::SkinApply(system).apply(argv[2], names, argv[3], looks);
    if (r) return 0;
    std::printf("error: %s\n", r.error().message().c_str());
    return 3;
}
