#include "platform/archive/fill_note.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/base/faults.h"
#include "platform/base/fd.h"
#include "platform/host/host.h"
#include "platform/host/hostio.h"

namespace platform::fillnote {

namespace fs = std::filesystem;
using host::TempKind;

namespace {

constexpr std::string_view kHeader = "quvex-skins fill note 1";
// Far above a note of the largest pack (20,000 files of 30-byte names).
constexpr std::size_t kMaxNote = 16u << 20;

// In name order, so a kill stops every run at the same file; links and
// other kinds count as files, which the move refuses or takes as they are.
std::vector<std::pair<std::string, bool>> childrenOf(const fs::path& dir) {
    std::vector<host::Entry> listed;
    static_cast<void>(host::listFolder(dir, host::Kinds::Kept, listed));
    std::vector<std::pair<std::string, bool>> found;
    for (const host::Entry& e : listed) found.emplace_back(e.name, e.kind == host::Kind::Folder);
    std::sort(found.begin(), found.end());
    return found;
}

void walk(const fs::path& dir, const std::string& prefix, std::vector<Entry>& out) {
    for (const auto& [name, folder] : childrenOf(dir)) {
        out.push_back({prefix + name, folder});
        if (folder) walk(host::pathIn(dir, name), prefix + name + "/", out);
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

bool ownFile(const host::FileInfo& info) {
    return info.kind == host::Kind::File && info.mine;
}

bool ownFileAt(const fs::path& p) {
    host::FileInfo info;
    return host::statusOf(p, host::Links::Keep, info) == 0 && ownFile(info);
}

// Every field of a note; empty when it is not ours.
std::vector<std::string> fieldsOf(const fs::path& note) {
    std::vector<std::string> fields = host::ownFields(note, kMaxNote);
    if (fields.empty() || fields.front() != kHeader) return {};
    return fields;
}

// Whether all `dir` holds is the mark and what `listed` names, each of its
// listed type.
bool onlyOurs(const fs::path& dir, const std::string& prefix,
              const std::set<std::pair<std::string, bool>>& listed) {
    const std::string mark = host::textOf(host::tempName(dir, TempKind::Filling).filename());
    std::vector<host::Entry> entries;
    if (host::listFolder(dir, host::Kinds::Kept, entries) != 0) return false;
    for (const host::Entry& e : entries) {
        const std::string path = prefix + e.name;
        if (prefix.empty() && e.name == mark) {
            if (!ownFileAt(host::pathIn(dir, e.name))) return false;
        } else if (e.kind == host::Kind::Folder && listed.contains({path, true})) {
            if (!onlyOurs(host::pathIn(dir, e.name), path + "/", listed)) return false;
        } else if (e.kind != host::Kind::File || !listed.contains({path, false})) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<Entry> treeOf(const fs::path& dir) {
    std::vector<Entry> out;
    walk(dir, "", out);
    return out;
}

// One note per call, made anew: fusefat does not append to a file.
int add(const fs::path& staging, const std::vector<Target>& targets) {
    Fd fd;
    if (const host::Status err = host::create(host::tempName(staging, TempKind::FillNote), 0600,
                                              host::Bits::LessUmask, host::Purpose::Record, fd)) {
        return err;
    }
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
    // On the medium before any folder it names is made: a note a power cut
    // left empty would prove nothing, and the folder would stay.
    if (const host::Status err = host::writeAll(fd, text.data(), text.size())) return err;
    if (const host::Status err = host::syncData(fd)) return err;
    return host::syncFolder(staging);
}

std::vector<Target> read(const fs::path& staging) {
    std::vector<Target> targets;
    const std::string_view stem = host::tempStem(TempKind::FillNote);
    for (const auto& [name, folder] : childrenOf(staging)) {
        if (folder || !name.starts_with(stem) || !name.ends_with(".tmp")) continue;
        const std::vector<std::string> fields = fieldsOf(host::pathIn(staging, name));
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
    return ownFileAt(host::tempName(dir, TempKind::Filling));
}

void removeIfOurs(const fs::path& parent, const Target& t) {
    const fs::path dir = host::pathIn(parent, t.name);
    host::FileInfo info;
    if (host::statusOf(dir, host::Links::Keep, info) != 0 || info.kind != host::Kind::Folder)
        return;
    // Finished, or made and not yet marked: only an empty one goes.
    if (!marked(dir)) {
        static_cast<void>(host::removeFolder(dir));
        return;
    }
    std::set<std::pair<std::string, bool>> listed;
    for (const Entry& e : t.entries) listed.insert({e.path, e.folder});
    if (!onlyOurs(dir, "", listed)) return;
    // Deepest first; each one missing was moved or removed already.
    for (auto e = t.entries.rbegin(); e != t.entries.rend(); ++e) {
        const fs::path p = host::pathIn(dir, e->path);
        if ((e->folder ? host::removeFolder(p) : host::remove(p)) == 0)
            faults::step(faults::Step::Tidied);
    }
    // Nothing holds the mark open: fusefat refuses to remove a folder
    // while a file in it is open.
    if (host::remove(host::tempName(dir, TempKind::Filling)) == 0)
        faults::step(faults::Step::Tidied);
    static_cast<void>(host::removeFolder(dir));
}

}  // namespace platform::fillnote
