// The one owner of a file descriptor, for every area, so a header can hold
// an open file without exposing host/.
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
