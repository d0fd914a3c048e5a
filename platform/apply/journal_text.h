// The journal's text: written from a plan, and read back only as far as it
// is something this program would have written. Inside journal.cpp only.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/apply/journal.h"

namespace platform::apply::journal {

inline constexpr std::string_view kHeader = "quvex-skins apply journal 2";

// The whole text; with each stage's FileId when `placed`.
std::string encode(const std::vector<Entry>& entries, const Looks* looks, bool placed);

class Parser {
  public:
    // False for anything this program would not have written.
    bool record(std::string_view record);
    bool finished() const;
    bool headed() const { return header_; }
    bool ended() const { return j_.complete; }
    Journal take() { return std::move(j_); }

  private:
    bool file(const std::vector<std::string_view>& f);
    bool placed(const std::vector<std::string_view>& f);
    bool looks(const std::vector<std::string_view>& f);
    bool made(const std::vector<std::string_view>& f);
    bool lookFile(const std::vector<std::string_view>& f);
    bool old(const std::vector<std::string_view>& f);
    bool once(std::string_view hidden);
    bool work(const std::vector<std::string_view>& f);
    // A hidden name of `kind` as this journal writes it, as the apply names it.
    std::optional<std::string> hidden(std::string_view field, Hidden kind) const;

    Journal j_;
    std::string work_;  // empty: an older journal, whose names lie in the folder itself
    bool header_ = false;
    std::set<std::string> names_, destinations_;       // destinations folded
    std::set<std::string> previous_, original_, old_;  // look names folded
    std::size_t placedCount_ = 0;
};

}  // namespace platform::apply::journal
