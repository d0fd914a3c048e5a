// A small tmpfs over a test folder, for a real "disk full". Mounting needs
// root (or CAP_SYS_ADMIN); tests fall back to the fault seam without it,
// and on Windows, where a program mounts nothing.
#pragma once

#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <filesystem>
#include <string>

namespace qs_test {

#ifdef _WIN32
class TmpfsMount {
  public:
    TmpfsMount(const std::filesystem::path&, std::size_t) {}
    bool mounted() const { return false; }
};

class ReadOnlyBind {
  public:
    explicit ReadOnlyBind(const std::filesystem::path&) {}
    bool readOnly() const { return false; }
};
#else

class TmpfsMount {
  public:
    TmpfsMount(const std::filesystem::path& at, std::size_t bytes) : at_(at) {
        const std::string opts = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("qs-tmpfs", at.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    }
    ~TmpfsMount() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

// A folder made read-only where it is, as a read-only medium is: a bind
// mount of it over itself, remounted read-only. Root is refused too.
class ReadOnlyBind {
  public:
    explicit ReadOnlyBind(const std::filesystem::path& at) : at_(at) {
        mounted_ = ::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_) {
            readOnly_ = ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                nullptr) == 0;
        }
    }
    ~ReadOnlyBind() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
    bool readOnly() const { return readOnly_; }

  private:
    std::filesystem::path at_;
    bool mounted_ = false, readOnly_ = false;
};
#endif

}  // namespace qs_test
