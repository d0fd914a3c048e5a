// Reading a journal back: each record checked as it comes, against the
// ones before it.
#include "platform/apply/journal_text.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply::journal {

namespace {

std::vector<std::string_view> split(std::string_view record) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto slash = record.find('/');
        fields.push_back(record.substr(0, slash));
        if (slash == std::string_view::npos) return fields;
        record.remove_prefix(slash + 1);
    }
}

bool fileId(std::string_view dev, std::string_view ino, std::string_view size, FileId& out) {
    return numberOf(dev, out.dev) && numberOf(ino, out.ino) && numberOf(size, out.size);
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

bool Parser::record(std::string_view record) {
    if (version_ == 0) {
        version_ = record == kHeader ? 3 : record == kHeader2 ? 2 : 0;
        return version_ != 0;
    }
    if (j_.complete) return false;  // nothing after the end
    const auto f = split(record);
    if (f[0] == kEnd && f.size() == 1) return j_.complete = !j_.entries.empty();
    if (f[0] == kPlaced) return placed(f);
    // The plan comes whole before the first placed record.
    if (j_.placing) return false;
    if (f[0] == kWork) return work(f);
    // Files come before the looks' files; in the previous version, before the looks.
    if (f[0] == kFile) {
        return j_.old.empty() && j_.lookFiles.size() == keptInLook_ &&
               (version_ > 2 || j_.looks.empty()) && file(f);
    }
    if (f[0] == kOld || f[0] == kYours) return named(Role::Previous) != nullptr && old(f);
    return version_ > 2 ? current(f) : older(f);
}

bool Parser::current(const Fields& f) {
    if (f[0] == kFolder) return j_.entries.empty() && folder(f);
    if (f[0] == kLook && f.size() == 4) {
        const auto role = roleNamed(f[1]);
        const auto copy = hidden(f[3], Hidden::Copy);
        return role && *role != Role::Bitmaps && copy && lookFile(*role, f[2], *copy);
    }
    return false;
}

// Each hidden name once: a name listed twice would be acted on twice.
bool Parser::once(std::string_view hidden) {
    return hidden.empty() || names_.insert(std::string(hidden)).second;
}

// Said once, before the first file.
bool Parser::work(const Fields& f) {
    if (f.size() != 2 || !work_.empty() || !j_.entries.empty()) return false;
    if (!ourName(f[1], host::TempKind::Work)) return false;
    work_ = j_.work = f[1];
    return true;
}

std::optional<std::string> Parser::hidden(std::string_view field, Hidden kind) const {
    if (!work_.empty()) {
        if (!shortName(field, kind)) return std::nullopt;
        return work_ + '/' + std::string(field);
    }
    const auto older = kind == Hidden::Keep ? host::TempKind::Keep : host::TempKind::Stage;
    if (!ourName(field, older)) return std::nullopt;
    return std::string(field);
}

NamedFolder* Parser::named(Role role) {
    for (NamedFolder& n : j_.looks) {
        if (n.role == role) return &n;
    }
    return nullptr;
}

// The previous version has no folder field: its keeps moved into a look
// are named by look records.
bool Parser::file(const Fields& f) {
    if (f.size() != (version_ > 2 ? 5u : 4u) || !destination(f[1])) return false;
    const auto stage = hidden(f[2], Hidden::Stage);
    const auto keep = f[3].empty() ? std::optional<std::string>("") : hidden(f[3], Hidden::Keep);
    if (!stage || !keep) return false;
    if (!once(*stage) || !once(*keep)) return false;
    if (!destinations_.insert(foldName(f[1])).second) return false;
    Entry e{std::string(f[1]), *stage, *keep, {}, Role::Bitmaps};
    if (version_ > 2 && !keptIn(f[4], e)) return false;
    j_.entries.push_back(std::move(e));
    return true;
}

// A keep lies in the bitmap folder's work folder or the previous look's,
// where it is that look's file under the name it had.
bool Parser::keptIn(std::string_view folder, Entry& e) {
    if (e.keep.empty()) return folder.empty();
    const auto role = roleNamed(folder);
    if (!role || *role == Role::Original) return false;
    e.keptIn = *role;
    if (*role == Role::Bitmaps) return true;
    if (named(Role::Previous) == nullptr || !lookName(Role::Previous, e.dst)) return false;
    j_.lookFiles.push_back(LookFile{Role::Previous, e.dst, e.keep});
    ++keptInLook_;
    return true;
}

bool Parser::placed(const Fields& f) {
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

// A look folder: its role, its Windows path and whether this apply made it.
bool Parser::folder(const Fields& f) {
    if (f.size() != 3 && (f.size() != 4 || f[3] != kMade)) return false;
    const auto role = roleNamed(f[1]);
    if (!role || *role == Role::Bitmaps || named(*role) != nullptr || !windowsPath(f[2])) {
        return false;
    }
    j_.looks.push_back(NamedFolder{*role, std::string(f[2]), f.size() == 4});
    return true;
}

bool Parser::lookName(Role role, std::string_view name) {
    return destination(name) && lookNames_.insert({role, foldName(name)}).second;
}

// A copied look file, in a folder the journal names.
bool Parser::lookFile(Role role, std::string_view name, std::string_view hidden) {
    if (named(role) == nullptr || !lookName(role, name) || !once(hidden)) return false;
    j_.lookFiles.push_back(LookFile{role, std::string(name), std::string(hidden)});
    return true;
}

// A name alone, or a name and the file it was.
// A name alone, or a name and the file it was; the user's always with it.
bool Parser::old(const Fields& f) {
    const bool yours = f[0] == kYours;
    if ((f.size() != 2 && f.size() != 5) || (yours && f.size() != 5) || !destination(f[1])) {
        return false;
    }
    std::optional<FileId> id;
    if (f.size() == 5 && !fileId(f[2], f[3], f[4], id.emplace())) return false;
    if (!old_.insert(foldName(f[1])).second) return false;
    j_.old.push_back(OldFile{std::string(f[1]), id, yours});
    return true;
}

bool Parser::finished() const {
    return !j_.placing || placedCount_ == j_.entries.size();
}

// The previous version's records of the looks.
bool Parser::older(const Fields& f) {
    if (f[0] == kLooks) return j_.looks.empty() && olderLooks(f);
    if (j_.looks.empty()) return false;
    if (f[0] == kMade) return olderMade(f);
    if ((f[0] != kPrevious && f[0] != kOriginal) || f.size() != 3) return false;
    const Role role = f[0] == kPrevious ? Role::Previous : Role::Original;
    if (const auto copy = hidden(f[2], Hidden::Copy)) return lookFile(role, f[1], *copy);
    const auto keep = hidden(f[2], Hidden::Keep);
    return role == Role::Previous && keep && olderKeep(f[1], *keep);
}

bool Parser::olderLooks(const Fields& f) {
    if (f.size() != 3 || !windowsPath(f[1]) || !windowsPath(f[2])) return false;
    j_.looks = {NamedFolder{Role::Previous, std::string(f[1])},
                NamedFolder{Role::Original, std::string(f[2])}};
    return true;
}

bool Parser::olderMade(const Fields& f) {
    if (f.size() != 2 || (f[1] != kPrevious && f[1] != kOriginal)) return false;
    NamedFolder* n = named(f[1] == kPrevious ? Role::Previous : Role::Original);
    if (n->made) return false;
    return n->made = true;
}

// A keep moved into the previous look, under the name it had in the bitmap folder.
bool Parser::olderKeep(std::string_view name, const std::string& keep) {
    for (Entry& e : j_.entries) {
        if (e.keep.empty() || e.keep != keep) continue;
        if (e.keptIn != Role::Bitmaps || e.dst != name || !lookName(Role::Previous, name)) {
            return false;
        }
        e.keptIn = Role::Previous;
        j_.lookFiles.push_back(LookFile{Role::Previous, e.dst, e.keep});
        return true;
    }
    return false;
}

}  // namespace platform::apply::journal
