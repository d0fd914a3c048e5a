// Records end in NUL, fields are split by '/': neither is ever part of a
// host file name nor of a Windows path.
#include "platform/apply/journal_text.h"

#include <charconv>
#include <cstdint>

#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply::journal {

namespace {

constexpr std::string_view kFile = "file", kPlaced = "placed", kEnd = "end";
constexpr std::string_view kWork = "work";
constexpr std::string_view kLooks = "looks", kMade = "made", kPrevious = "previous",
                           kOriginal = "original", kOld = "old", kYours = "yours";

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

// A hidden name as written: its work folder is said once, in the work record.
std::string_view field(std::string_view hidden) {
    return hidden.substr(workOf(hidden).empty() ? 0 : workOf(hidden).size() + 1);
}

void encodeLooks(std::string& out, const Looks& l) {
    add(out, {kLooks, l.previousWin, l.originalWin});
    if (l.madePrevious) add(out, {kMade, kPrevious});
    if (l.madeOriginal) add(out, {kMade, kOriginal});
    for (const LookFile& f : l.previous) add(out, {kPrevious, f.name, field(f.stage)});
    for (const LookFile& f : l.original) add(out, {kOriginal, f.name, field(f.stage)});
    for (const OldFile& f : l.old) {
        if (f.id) {
            add(out, {f.yours ? kYours : kOld, f.name, id(*f.id)});
        } else {
            add(out, {kOld, f.name});
        }
    }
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

// A name in a work folder: the kind's letter and a number.
bool shortName(std::string_view name, Hidden kind) {
    unsigned long n = 0;
    return name.size() > 1 && name[0] == static_cast<char>(kind) && number(name.substr(1), n);
}

}  // namespace

std::string hiddenName(const std::string& work, Hidden kind, std::size_t n) {
    return work + '/' + static_cast<char>(kind) + std::to_string(n);
}

std::string_view workOf(std::string_view hidden) {
    const auto slash = hidden.find('/');
    return slash == std::string_view::npos ? std::string_view() : hidden.substr(0, slash);
}

bool isCopy(std::string_view hidden) {
    return workOf(hidden).empty() ? ourName(hidden, hostio::TempKind::Stage)
                                  : shortName(field(hidden), Hidden::Copy);
}

std::string encode(const std::vector<Entry>& entries, const Looks* looks, bool placed) {
    std::string out;
    add(out, {kHeader});
    if (!entries.empty() && !workOf(entries.front().stage).empty()) {
        add(out, {kWork, workOf(entries.front().stage)});
    }
    for (const Entry& e : entries) add(out, {kFile, e.dst, field(e.stage), field(e.keep)});
    if (looks != nullptr) encodeLooks(out, *looks);
    for (const Entry& e : entries) {
        if (placed && e.placed) add(out, {kPlaced, field(e.stage), id(*e.placed)});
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
    if (f[0] == kWork) return work(f);
    if (f[0] == kFile) return !j_.looks && file(f);
    if (f[0] == kLooks) return !j_.looks && looks(f);
    if (!j_.looks) return false;
    if (f[0] == kMade) return made(f);
    if (f[0] == kPrevious || f[0] == kOriginal) return lookFile(f);
    if (f[0] == kOld || f[0] == kYours) return old(f);
    return false;
}

// Each hidden name once: a name listed twice would be acted on twice.
bool Parser::once(std::string_view hidden) {
    return hidden.empty() || names_.insert(std::string(hidden)).second;
}

// Said once, before the first file.
bool Parser::work(const std::vector<std::string_view>& f) {
    if (f.size() != 2 || !work_.empty() || !j_.entries.empty()) return false;
    if (!ourName(f[1], hostio::TempKind::Work)) return false;
    work_ = f[1];
    return true;
}

std::optional<std::string> Parser::hidden(std::string_view field, Hidden kind) const {
    if (!work_.empty()) {
        if (!shortName(field, kind)) return std::nullopt;
        return work_ + '/' + std::string(field);
    }
    const auto older = kind == Hidden::Keep ? hostio::TempKind::Keep : hostio::TempKind::Stage;
    if (!ourName(field, older)) return std::nullopt;
    return std::string(field);
}

bool Parser::file(const std::vector<std::string_view>& f) {
    if (f.size() != 4 || !destination(f[1])) return false;
    const auto stage = hidden(f[2], Hidden::Stage);
    const auto keep = f[3].empty() ? std::optional<std::string>("") : hidden(f[3], Hidden::Keep);
    if (!stage || !keep) return false;
    if (!once(*stage) || !once(*keep)) return false;
    if (!destinations_.insert(foldName(f[1])).second) return false;
    j_.entries.push_back(Entry{std::string(f[1]), *stage, *keep, {}});
    return true;
}

bool Parser::placed(const std::vector<std::string_view>& f) {
    FileId id;
    if (f.size() != 5 || !fileId(f[2], f[3], f[4], id)) return false;
    const auto stage = hidden(f[1], Hidden::Stage);
    if (!stage) return false;
    j_.placing = true;
    for (Entry& e : j_.entries) {
        if (e.stage != *stage) continue;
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
    std::optional<std::string> name = hidden(f[2], Hidden::Copy);
    if (name) {
        if (!once(*name)) return false;
    } else {
        name = hidden(f[2], Hidden::Keep);
        if (!previous || !name) return false;
        Entry* kept = nullptr;
        for (Entry& e : j_.entries) {
            if (!e.keep.empty() && e.keep == *name) kept = &e;
        }
        // Its own name in the look: the name it had in the bitmap folder.
        if (kept == nullptr || kept->keptInLook || kept->dst != f[1]) return false;
        kept->keptInLook = true;
    }
    auto& into = previous ? j_.looks->previous : j_.looks->original;
    into.push_back(LookFile{std::string(f[1]), std::move(*name)});
    return true;
}

// A name alone, or a name and the file it was; the user's always with it.
bool Parser::old(const std::vector<std::string_view>& f) {
    const bool yours = f[0] == kYours;
    if ((f.size() != 2 && f.size() != 5) || (yours && f.size() != 5) || !destination(f[1])) {
        return false;
    }
    std::optional<FileId> id;
    if (f.size() == 5 && !fileId(f[2], f[3], f[4], id.emplace())) return false;
    if (!old_.insert(foldName(f[1])).second) return false;
    j_.looks->old.push_back(OldFile{std::string(f[1]), id, yours});
    return true;
}

bool Parser::finished() const {
    return !j_.placing || placedCount_ == j_.entries.size();
}

}  // namespace platform::apply::journal
