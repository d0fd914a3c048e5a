// The one owner of an open file, for every area, so a header can hold one
// without exposing host/. Opaque to all but host/'s per-system side: the
// number is the C runtime's descriptor, which both systems have (and which
// libarchive reads from); closing it is the system's (base/posix/).
#pragma once

namespace platform {

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    int close();  // 0 or errno

  private:
    int fd_ = -1;
};

}  // namespace platform
