// How a ZIP entry's name becomes names below the extraction folder. Kept
// apart from the extractor so the rules can be read (and fuzzed) alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/result.h"

namespace platform {

struct EntryPath {
    std::vector<std::string> names;  // folders, then the entry's own name
    bool endsWithSeparator = false;  // "dir/" or "dir\": names a folder
};

// Header bytes of a name without the UTF-8 flag: kept when they are valid
// UTF-8 (what zip tools on Unix write), else read as CP437 as ZIP defines.
std::string entryNameToUtf8(std::string_view raw);

// Splits on "/" and "\", dropping empty and "." parts. Refused
// (BadFileName, path = the name): an empty name, an absolute name, a drive
// letter, a ".." part, and any part Windows could not hold (<>:"|?*,
// control characters, device names such as CON or LPT1, a trailing dot or
// space, which Windows would silently drop).
Result<EntryPath> parseEntryName(std::string_view utf8Name);
// The same from a header's raw name, which libarchive may fail to give.
Result<EntryPath> parseHeaderName(const char* raw);

// Whether an entry stands for a folder: typed so, or a name ending in a
// separator with no data, as some tools write folders.
inline bool entryMakesFolder(bool folderType, const EntryPath& path, std::int64_t size) {
    return folderType || (path.endsWithSeparator && size == 0);
}

// When readers share an archive's entries: the folders every file and folder
// entry lies in, exactly as named (a case variant is another folder here).
class SharedFolders {
  public:
    void add(const EntryPath& path, bool folder);
    std::size_t count() const { return names_.size(); }

  private:
    std::vector<std::string> names_;
    bool first_ = true;
};

// The key that gives an entry to one reader: its folded names down to one
// below the `shared` folders. Names that could meet on the disk (a case
// variant, a file where another entry needs a folder) get the same key, so
// one reader meets them in the archive's order; above the key, every entry
// names the same folders the same way.
std::string readerKey(const EntryPath& path, std::size_t shared);

// Gives each key to one of several readers as the keys come: a new key to
// the reader with the fewest bytes so far, then the fewest keys. Readers
// that see the same headers in the same order agree on every entry without
// asking each other.
class ReaderShares {
  public:
    explicit ReaderShares(std::size_t readers) : bytes_(readers), keys_(readers) {}
    // The reader of an entry with this key and size.
    std::size_t of(const std::string& key, std::uint64_t size);

  private:
    std::unordered_map<std::string, std::size_t> owner_;
    std::vector<std::uint64_t> bytes_;
    std::vector<std::size_t> keys_;
};

}  // namespace platform
