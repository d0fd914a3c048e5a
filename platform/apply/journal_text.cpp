// Records end in NUL, fields are split by '/': neither is ever part of a
// host file name nor of a Windows path.
#include "platform/apply/journal_text.h"

#include <charconv>
#include <cstdint>

#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::journal {

namespace {

constexpr std::string_view kFile = "file", kPlaced = "placed", kEnd = "end";
constexpr std::string_view kLooks = "looks", kMade = "made", kPrevious = "previous",
                           kOriginal = "original", kOld = "old";

void add(std::string& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view f : fields) {
        if (!first) out += '/';
        out.append(f);
        first = false;
    }
    out += '\0';
}

std::string id(const FileId& f) {
    return std::to_string(f.dev) + '/' + std::to_string(f.ino) + '/' + std::to_string(f.size);
}

void encodeLooks(std::string& out, const Looks& l) {
    add(out, {kLooks, l.previousWin, l.originalWin});
    if (l.madePrevious) add(out, {kMade, kPrevious});
    if (l.madeOriginal) add(out, {kMade, kOriginal});
    for (const LookFile& f : l.previous) add(out, {kPrevious, f.name, f.stage});
    for (const LookFile& f : l.original) add(out, {kOriginal, f.name, f.stage});
    for (const OldFile& f : l.old) add(out, {kOld, f.name, id(f.id)});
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

bool fileId(std::string_view dev, std::string_view ino, std::string_view size, FileId& out) {
    return number(dev, out.dev) && number(ino, out.ino) && number(size, out.size);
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

// A Windows path of a look folder: absolute, under a drive.
bool windowsPath(std::string_view path) {
    return path.size() > 3 && path[1] == ':' && path[2] == '\\';
}

}  // namespace

std::string encode(const std::vector<Entry>& entries, const Looks* looks, bool placed) {
    std::string out;
    add(out, {kHeader});
    for (const Entry& e : entries) add(out, {kFile, e.dst, e.stage, e.keep});
    if (looks != nullptr) encodeLooks(out, *looks);
    for (const Entry& e : entries) {
        if (placed && e.placed) add(out, {kPlaced, e.stage, id(*e.placed)});
    }
    add(out, {kEnd});
    return out;
}

bool Parser::record(std::string_view record) {
    if (!header_) return header_ = record == kHeader;
    if (j_.complete) return false;  // nothing after the end
    const auto f = split(record);
    if (f[0] == kEnd && f.size() == 1) return j_.complete = !j_.entries.empty();
    if (f[0] == kPlaced) return placed(f);
    // The plan comes whole before the first placed record.
    if (j_.placing) return false;
    if (f[0] == kFile) return !j_.looks && file(f);
    if (f[0] == kLooks) return !j_.looks && looks(f);
    if (!j_.looks) return false;
    if (f[0] == kMade) return made(f);
    if (f[0] == kPrevious || f[0] == kOriginal) return lookFile(f);
    if (f[0] == kOld) return old(f);
    return false;
}

// Each hidden name once: a name listed twice would be acted on twice.
bool Parser::once(std::string_view hidden) {
    return hidden.empty() || names_.insert(std::string(hidden)).second;
}

bool Parser::file(const std::vector<std::string_view>& f) {
    if (f.size() != 4 || !destination(f[1]) || !ourName(f[2], hostio::TempKind::Stage) ||
        (!f[3].empty() && !ourName(f[3], hostio::TempKind::Keep))) {
        return false;
    }
    if (!once(f[2]) || !once(f[3])) return false;
    if (!destinations_.insert(foldName(f[1])).second) return false;
    j_.entries.push_back(Entry{std::string(f[1]), std::string(f[2]), std::string(f[3]), {}});
    return true;
}

bool Parser::placed(const std::vector<std::string_view>& f) {
    FileId id;
    if (f.size() != 5 || !fileId(f[2], f[3], f[4], id)) return false;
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

bool Parser::looks(const std::vector<std::string_view>& f) {
    if (f.size() != 3 || !windowsPath(f[1]) || !windowsPath(f[2])) return false;
    j_.looks = Looks{std::string(f[1]), std::string(f[2]), false, false, {}, {}, {}};
    return true;
}

bool Parser::made(const std::vector<std::string_view>& f) {
    if (f.size() != 2) return false;
    bool& made = f[1] == kPrevious ? j_.looks->madePrevious : j_.looks->madeOriginal;
    if ((f[1] != kPrevious && f[1] != kOriginal) || made) return false;
    return made = true;
}

// A look's new file: copied under a stage name, or (the previous look on
// the bitmap folder's file system) an entry's keep, moved there.
bool Parser::lookFile(const std::vector<std::string_view>& f) {
    const bool previous = f[0] == kPrevious;
    if (f.size() != 3 || !destination(f[1])) return false;
    std::set<std::string>& names = previous ? previous_ : original_;
    if (!names.insert(foldName(f[1])).second) return false;
    if (ourName(f[2], hostio::TempKind::Stage)) {
        if (!once(f[2])) return false;
    } else {
        if (!previous) return false;
        Entry* kept = nullptr;
        for (Entry& e : j_.entries) {
            if (!e.keep.empty() && e.keep == f[2]) kept = &e;
        }
        // Its own name in the look: the name it had in the bitmap folder.
        if (kept == nullptr || kept->keptInLook || kept->dst != f[1]) return false;
        kept->keptInLook = true;
    }
    auto& into = previous ? j_.looks->previous : j_.looks->original;
    into.push_back(LookFile{std::string(f[1]), std::string(f[2])});
    return true;
}

bool Parser::old(const std::vector<std::string_view>& f) {
    FileId id;
    if (f.size() != 5 || !destination(f[1]) || !fileId(f[2], f[3], f[4], id)) return false;
    if (!old_.insert(foldName(f[1])).second) return false;
    j_.looks->old.push_back(OldFile{std::string(f[1]), id});
    return true;
}

bool Parser::finished() const {
    return !j_.placing || placedCount_ == j_.entries.size();
}

}  // namespace platform::journal
