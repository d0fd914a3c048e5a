// Outcome of a step that writes files: success, or the reason it failed.
#pragma once

#include <string>
#include <utility>

namespace artgen {

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(); }
    static Status failure(std::string reason) { return Status(std::move(reason)); }

    bool ok() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }

  private:
    Status() = default;
    explicit Status(std::string reason) : reason_(std::move(reason)) {
        if (reason_.empty()) reason_ = "unknown failure";
    }
    std::string reason_;
};

}  // namespace artgen
