#include "platform/apply/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <set>
#include <string_view>

#include "platform/base/faults.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::journal {

namespace fs = std::filesystem;
using hostio::Fd;

namespace {

constexpr std::string_view kHeader = "quvex-skins apply journal 2";
constexpr std::string_view kFile = "file", kPlaced = "placed", kEnd = "end";

fs::path pathIn(const fs::path& dir) {
    return hostio::tempName(dir, hostio::TempKind::Journal);
}
// Where the journal is written again before it is renamed over the first.
fs::path placingPath(const fs::path& dir) {
    return dir / ".~qs-apply-placing.tmp";
}

// A journal of a folder of n files is about 120 bytes per file; anything
// much larger was not written for this folder, and is not read at all.
std::uint64_t sizeLimit(const fs::path& dir) {
    std::uint64_t files = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (::readdir(d) != nullptr) ++files;
        ::closedir(d);
    }
    return 4096 + 1024 * files;
}

std::string text(const std::vector<Entry>& entries, bool placed) {
    std::string out(kHeader);
    out += '\0';
    for (const Entry& e : entries) {
        out.append(kFile) += '/' + e.dst + '/' + e.stage + '/' + e.keep;
        out += '\0';
    }
    for (const Entry& e : entries) {
        if (!placed || !e.placed) continue;
        out.append(kPlaced) += '/' + e.stage + '/' + std::to_string(e.placed->dev) + '/' +
                               std::to_string(e.placed->ino) + '/' + std::to_string(e.placed->size);
        out += '\0';
    }
    out += kEnd;
    out += '\0';
    return out;
}

// Readable by every account: a journal left by another (a killed run under
// sudo) is recovered by the next, in a folder both may write.
int writeFile(const fs::path& path, std::string_view bytes) {
    Fd fd = hostio::createAt(path, 0644, hostio::Bits::Exact);
    if (!fd.valid()) return errno;
    int err = hostio::writeAll(fd.get(), bytes.data(), bytes.size());
    if (err == 0 && ::fdatasync(fd.get()) != 0) err = errno;
    if (const int closeErr = fd.close(); err == 0) err = closeErr;
    if (err != 0) ::unlink(path.c_str());
    return err;
}

std::vector<std::string_view> split(std::string_view record) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto slash = record.find('/');
        fields.push_back(record.substr(0, slash));
        if (slash == std::string_view::npos) return fields;
        record.remove_prefix(slash + 1);
    }
}

template <typename T>
bool number(std::string_view s, T& out) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = static_cast<T>(v);
    return static_cast<std::uint64_t>(out) == v;
}

// One of our unique names of `kind`: "<stem><digits>-<digits>.tmp".
bool ourName(std::string_view name, hostio::TempKind kind) {
    const std::string_view stem = hostio::tempStem(kind);
    if (!name.starts_with(stem) || !name.ends_with(".tmp")) return false;
    name = name.substr(stem.size(), name.size() - stem.size() - 4);
    const auto dash = name.find('-');
    unsigned long a = 0, b = 0;
    return dash != std::string_view::npos && number(name.substr(0, dash), a) &&
           number(name.substr(dash + 1), b);
}

// A destination: a plain name that is none of our hidden ones.
bool destination(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           !name.starts_with(".~qs-");
}

class Parser {
  public:
    // False for anything this program would not have written.
    bool record(std::string_view record);
    bool finished() const;
    bool headed() const { return header_; }
    Journal take() { return std::move(j_); }

  private:
    bool file(const std::vector<std::string_view>& f);
    bool placed(const std::vector<std::string_view>& f);

    Journal j_;
    bool header_ = false;
    std::set<std::string> names_, destinations_;  // destinations folded
    std::size_t placedCount_ = 0;
};

bool Parser::record(std::string_view record) {
    if (!header_) return header_ = record == kHeader;
    if (j_.complete) return false;  // nothing after the end
    const auto f = split(record);
    if (f[0] == kEnd && f.size() == 1) return j_.complete = !j_.entries.empty();
    if (f[0] == kFile) return !j_.placing && file(f);
    if (f[0] == kPlaced) return placed(f);
    return false;
}

bool Parser::file(const std::vector<std::string_view>& f) {
    if (f.size() != 4 || !destination(f[1]) || !ourName(f[2], hostio::TempKind::Stage) ||
        (!f[3].empty() && !ourName(f[3], hostio::TempKind::Keep))) {
        return false;
    }
    // Each name once: a name listed twice would be acted on twice.
    for (const std::string_view n : {f[2], f[3]}) {
        if (!n.empty() && !names_.insert(std::string(n)).second) return false;
    }
    if (!destinations_.insert(foldName(f[1])).second) return false;
    j_.entries.push_back(Entry{std::string(f[1]), std::string(f[2]), std::string(f[3]), {}});
    return true;
}

bool Parser::placed(const std::vector<std::string_view>& f) {
    FileId id;
    if (f.size() != 5 || !number(f[2], id.dev) || !number(f[3], id.ino) || !number(f[4], id.size)) {
        return false;
    }
    j_.placing = true;
    for (Entry& e : j_.entries) {
        if (e.stage != f[1]) continue;
        if (e.placed) return false;
        e.placed = id;
        ++placedCount_;
        return true;
    }
    return false;
}

bool Parser::finished() const {
    return !j_.placing || placedCount_ == j_.entries.size();
}

// The journal's bytes, when it is a regular file of a size this folder
// explains; a refusal otherwise. `bytes` stays empty when there is none.
Found load(const fs::path& dir, const fs::path& path, std::optional<std::string>& bytes) {
    Found found;
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0) {
        if (errno != ENOENT) found.err = errno;
        return found;
    }
    if (!S_ISREG(named.st_mode)) {
        found.refused = Refusal{path, "a folder, link or device where this program keeps a file"};
        return found;
    }
    const std::uint64_t limit = sizeLimit(dir);
    if (static_cast<std::uint64_t>(named.st_size) > limit) {
        found.refused = Refusal{path, "far larger than any file this program writes there"};
        return found;
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat opened;
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0) {
        if (errno == EACCES || errno == EPERM) {
            found.refused = Refusal{path, "this program may not read it"};
        } else if (errno != ENOENT) {
            found.err = errno;
        }
        return found;
    }
    if (!S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino) {
        found.refused = Refusal{path, "it was replaced while it was read"};
        return found;
    }
    std::string& data = bytes.emplace();
    const auto expected = static_cast<std::size_t>(opened.st_size);
    if (const int err = hostio::readRest(fd.get(), data, expected, limit); err != 0) {
        found.err = err;
        return found;
    }
    if (data.size() > limit) found.refused = Refusal{path, "it grew while it was read"};
    return found;
}

}  // namespace

int write(const fs::path& dir, const std::vector<Entry>& entries) {
    const fs::path path = pathIn(dir);
    int err = writeFile(path, text(entries, false));
    if (err == 0) err = hostio::syncFolder(dir);
    if (err != 0) ::unlink(path.c_str());
    return err;
}

int markPlacing(const fs::path& dir, const std::vector<Entry>& entries) {
    // Written whole under its own name and renamed over the first, so the
    // journal's name always holds one whole journal. The rename is not
    // synced: the renames that place files come after it, and a journalling
    // file system never keeps a later rename without an earlier one.
    const fs::path next = placingPath(dir);
    int err = writeFile(next, text(entries, true));
    if (err == EEXIST && ::unlink(next.c_str()) == 0) err = writeFile(next, text(entries, true));
    if (err != 0) return err;
    if (::rename(next.c_str(), pathIn(dir).c_str()) != 0) {
        err = errno;
        ::unlink(next.c_str());
        return err;
    }
    return 0;
}

int markCommitted(const fs::path& dir) {
    // Not synced: a mark lost with the power leaves an undo, which gives the
    // old skin back whole.
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    return ::rename(pathIn(dir).c_str(), committed.c_str()) == 0 ? 0 : errno;
}

Found read(const fs::path& dir) {
    const fs::path committed = hostio::tempName(dir, hostio::TempKind::Committed);
    struct stat st;
    const bool marked = ::lstat(committed.c_str(), &st) == 0;
    const fs::path path = marked ? committed : pathIn(dir);
    std::optional<std::string> bytes;
    Found found = load(dir, path, bytes);
    if (found.refused || found.err != 0 || !bytes) return found;
    Parser parser;
    std::string_view rest(*bytes);
    bool parsed = true;
    for (auto nul = rest.find('\0'); parsed && nul != std::string_view::npos;
         nul = rest.find('\0')) {
        parsed = parser.record(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    const bool headed = parser.headed() || kHeader.starts_with(rest);
    parsed = parsed && parser.finished();
    Journal j = parser.take();
    // Only the first writing can be cut off, before any file was staged:
    // the others are renamed into place whole.
    const bool cut = !j.complete && !marked && !j.placing && headed;
    if (!parsed || (j.complete && !rest.empty()) || (!j.complete && !cut)) {
        found.refused = Refusal{path, "this program did not write it"};
        return found;
    }
    j.committed = marked;
    found.journal = std::move(j);
    return found;
}

bool anyPresent(const fs::path& dir) {
    struct stat st;
    for (const fs::path& p :
         {pathIn(dir), hostio::tempName(dir, hostio::TempKind::Committed), placingPath(dir)}) {
        if (::lstat(p.c_str(), &st) == 0) return true;
    }
    return false;
}

int discard(const fs::path& dir) {
    ::unlink(placingPath(dir).c_str());
    for (const auto kind : {hostio::TempKind::Committed, hostio::TempKind::Journal}) {
        if (::unlink(hostio::tempName(dir, kind).c_str()) != 0 && errno != ENOENT) return errno;
    }
    faults::step("done");
    return 0;
}

}  // namespace platform::journal
