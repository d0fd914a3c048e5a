#include "platform/archive/fill_note.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/base/faults.h"
#include "platform/base/fd.h"
#include "platform/host/hostio.h"

namespace platform::fillnote {

namespace fs = std::filesystem;
using hostio::TempKind;

namespace {

constexpr std::string_view kHeader = "quvex-skins fill note 1";
// Far above a note of the largest pack (20,000 files of 30-byte names).
constexpr std::size_t kMaxNote = 16u << 20;

std::vector<std::pair<std::string, bool>> childrenOf(const fs::path& dir) {
    std::vector<std::pair<std::string, bool>> found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        const bool folder =
            e->d_type == DT_DIR || (e->d_type == DT_UNKNOWN &&
                                    ::lstat((dir / name).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        found.emplace_back(name, folder);
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    return found;
}

void walk(const fs::path& dir, const std::string& prefix, std::vector<Entry>& out) {
    for (const auto& [name, folder] : childrenOf(dir)) {
        out.push_back({prefix + name, folder});
        if (folder) walk(dir / name, prefix + name + "/", out);
    }
}

bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool plainPath(std::string_view path) {
    for (std::size_t at = 0;;) {
        const std::size_t slash = path.find('/', at);
        if (!plainName(path.substr(at, slash - at))) return false;
        if (slash == std::string_view::npos) return true;
        at = slash + 1;
    }
}

bool ownFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Every field of a note, NUL-ended; empty when it is not ours.
std::vector<std::string> fieldsOf(const fs::path& note) {
    // Non-blocking and not followed: a FIFO or a link planted there is
    // refused by fstat without a byte read.
    const Fd fd(::open(note.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !ownFile(st)) return {};
    std::string text;
    if (hostio::readRest(fd.get(), text, static_cast<std::size_t>(st.st_size), kMaxNote) != 0 ||
        text.size() > kMaxNote || text.empty() || text.back() != '\0') {
        return {};
    }
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\0', at);
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (fields.empty() || fields.front() != kHeader) return {};
    return fields;
}

// Whether all `dir` holds is the mark and what `listed` names, each of its
// listed type.
bool onlyOurs(const fs::path& dir, const std::string& prefix,
              const std::set<std::pair<std::string, bool>>& listed) {
    const std::string mark = hostio::tempName(dir, TempKind::Filling).filename().string();
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return false;
    bool ours = true;
    std::vector<std::string> folders;
    while (const dirent* e = ours ? ::readdir(d) : nullptr) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::lstat((dir / name).c_str(), &st) != 0) {
            ours = false;
        } else if (prefix.empty() && name == mark) {
            ours = ownFile(st);
        } else if (S_ISDIR(st.st_mode) && listed.contains({prefix + name, true})) {
            folders.push_back(name);
        } else {
            ours = S_ISREG(st.st_mode) && listed.contains({prefix + name, false});
        }
    }
    ::closedir(d);
    for (const std::string& f : folders) {
        ours = ours && onlyOurs(dir / f, prefix + f + "/", listed);
    }
    return ours;
}

}  // namespace

std::vector<Entry> treeOf(const fs::path& dir) {
    std::vector<Entry> out;
    walk(dir, "", out);
    return out;
}

// One note per call, made anew: fusefat does not append to a file.
int add(const fs::path& staging, const std::vector<Target>& targets) {
    const Fd fd = hostio::createAt(hostio::tempName(staging, TempKind::FillNote), 0600);
    if (!fd.valid()) return errno;
    std::string text;
    auto field = [&](std::string_view f) {
        text += f;
        text += '\0';
    };
    field(kHeader);
    for (const Target& t : targets) {
        field("T");
        field(t.name);
        for (const Entry& e : t.entries) {
            field(e.folder ? "D" : "F");
            field(e.path);
        }
    }
    return hostio::writeAll(fd.get(), text.data(), text.size());
}

std::vector<Target> read(const fs::path& staging) {
    std::vector<Target> targets;
    const std::string_view stem = hostio::tempStem(TempKind::FillNote);
    for (const auto& [name, folder] : childrenOf(staging)) {
        if (folder || !name.starts_with(stem) || !name.ends_with(".tmp")) continue;
        const std::vector<std::string> fields = fieldsOf(staging / name);
        std::vector<Target> noted;
        for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
            const std::string &kind = fields[i], &value = fields[i + 1];
            if (kind == "T" && plainName(value)) {
                noted.push_back({value, {}});
            } else if ((kind == "D" || kind == "F") && !noted.empty() && plainPath(value)) {
                noted.back().entries.push_back({value, kind == "D"});
            } else {
                return {};  // not a note we wrote: trust none of it
            }
        }
        targets.insert(targets.end(), noted.begin(), noted.end());
    }
    return targets;
}

bool marked(const fs::path& dir) {
    struct stat st;
    return ::lstat(hostio::tempName(dir, TempKind::Filling).c_str(), &st) == 0 && ownFile(st);
}

void removeIfOurs(const fs::path& parent, const Target& t) {
    const fs::path dir = parent / t.name;
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    // Finished, or made and not yet marked: only an empty one goes.
    if (!marked(dir)) {
        ::rmdir(dir.c_str());
        return;
    }
    const std::set<std::pair<std::string, bool>> listed = [&] {
        std::set<std::pair<std::string, bool>> s;
        for (const Entry& e : t.entries) s.insert({e.path, e.folder});
        return s;
    }();
    if (!onlyOurs(dir, "", listed)) return;
    // Deepest first; each one missing was moved or removed already.
    for (auto e = t.entries.rbegin(); e != t.entries.rend(); ++e) {
        const fs::path p = dir / e->path;
        if ((e->folder ? ::rmdir(p.c_str()) : ::unlink(p.c_str())) == 0) faults::step("tidied");
    }
    // Nothing holds the mark open: fusefat refuses to remove a folder
    // while a file in it is open.
    if (::unlink(hostio::tempName(dir, TempKind::Filling).c_str()) == 0) faults::step("tidied");
    ::rmdir(dir.c_str());
}

}  // namespace platform::fillnote
