// The journal's text: written from a plan, and read back only as far as it
// is something this program would have written. Inside journal.cpp only.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/apply/journal.h"
#include "platform/host/hostio.h"

namespace platform::apply::journal {

inline constexpr std::string_view kHeader = "quvex-skins apply journal 3";
// The previous version's: both look folders in one record, a look file
// named by its folder's word, a keep moved into a look by a look record.
inline constexpr std::string_view kHeader2 = "quvex-skins apply journal 2";

inline constexpr std::string_view kFile = "file", kPlaced = "placed", kEnd = "end", kWork = "work",
                                  kFolder = "folder", kLook = "look", kOld = "old", kMade = "made",
                                  kYours = "yours";
// The previous version's records.
inline constexpr std::string_view kLooks = "looks", kPrevious = "previous", kOriginal = "original";

template <typename T>
bool numberOf(std::string_view s, T& out) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = static_cast<T>(v);
    return static_cast<std::uint64_t>(out) == v;
}
// One of our unique names of `kind`: "<stem><digits>-<digits>.tmp".
bool ourName(std::string_view name, host::TempKind kind);
// A name in a work folder: the kind's letter and a number.
bool shortName(std::string_view name, Hidden kind);
// A hidden name as written: its work folder is said once, in the work record.
std::string_view field(std::string_view hidden);

// The whole text; with each stage's FileId when `placed`.
std::string encode(const Journal& j, bool placed);

class Parser {
  public:
    // False for anything this program would not have written.
    bool record(std::string_view record);
    bool finished() const;
    bool headed() const { return version_ != 0; }
    bool ended() const { return j_.complete; }
    Journal take() { return std::move(j_); }

  private:
    using Fields = std::vector<std::string_view>;
    bool current(const Fields& f);
    bool older(const Fields& f);
    bool file(const Fields& f);
    bool keptIn(std::string_view folder, Entry& e);
    bool placed(const Fields& f);
    bool folder(const Fields& f);
    bool olderLooks(const Fields& f);
    bool olderMade(const Fields& f);
    bool olderKeep(std::string_view name, const std::string& keep);
    bool lookFile(Role role, std::string_view name, std::string_view hidden);
    bool lookName(Role role, std::string_view name);
    bool old(const Fields& f);
    bool once(std::string_view hidden);
    bool work(const Fields& f);
    NamedFolder* named(Role role);
    // A hidden name of `kind` as this journal writes it, as the apply names it.
    std::optional<std::string> hidden(std::string_view field, Hidden kind) const;

    Journal j_;
    std::string work_;  // empty: an older journal, whose names lie in the folder itself
    int version_ = 0;
    std::set<std::string> names_, destinations_, old_;  // destinations and old names folded
    std::set<std::pair<Role, std::string>> lookNames_;  // folded, in each look folder
    std::size_t placedCount_ = 0;
    std::size_t keptInLook_ = 0;  // look files that are keeps named by their file records
};

}  // namespace platform::apply::journal
