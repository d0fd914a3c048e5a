/*
 * Compares each source with what the bitmap folder stores under its name and plans a stage name,
 * plus a keep name where a file is replaced, for those that differ. The resulting plan starts with
 * the bitmap folder alone; planLooks later appends the look folders and may redirect keeps into
 * the previous look. Taking the journal before that would miss those changes.
 */
#include "platform/apply/plan.h"

#include "platform/host/hostio.h"

namespace platform::apply {

namespace fs = std::filesystem;
using host::TempKind;

// Each Need points at a winDst inside `plan`, so the result must not outlive the plan or a change
// to its files.
std::vector<Need> needs(const ApplyPlan& plan) {
    std::vector<Need> out;
    for (const PlannedFile& f : plan.files) {
        out.push_back({f.source.info.size, &f.winDst});
    }
    return out;
}

// Links are followed, so a link to the bitmap folder counts as it; a failed lookup on either side
// gives false.
bool sameFolder(const SourceSet& sources, const ResolvedPath& folder) {
    host::FileInfo a, b;
    return host::statusOf(sources.folder.host, host::Links::Follow, a) == 0 &&
           host::statusOf(folder.host, host::Links::Follow, b) == 0 && a.id == b.id;
}

journal::Journal ApplyPlan::journal() const {
    journal::Journal j;
    j.work = work;
    for (const Folder& f : folders) {
        if (f.role != Role::Bitmaps) j.looks.push_back({f.role, f.at.str(), f.made});
    }
    j.entries.reserve(files.size());
    for (const PlannedFile& f : files) j.entries.push_back(f.entry);
    j.lookFiles = looks.files;
    j.old = looks.old;
    return j;
}

// `folders` must not be empty; one folder holding the name rejects it for all.
std::string freeWorkName(const std::vector<fs::path>& folders) {
    for (;;) {
        std::string name = host::textOf(host::tempName(folders.front(), TempKind::Work).filename());
        bool free = true;
        for (const fs::path& f : folders) free = free && !host::present(host::pathIn(f, name));
        if (free) return name;
    }
}

Result<ApplyPlan> planApply(const SourceSet& sources, ResolvedPath folder, std::string work) {
    ApplyPlan plan{{Folder{Role::Bitmaps, std::move(folder)}}, std::move(work), {}, {}};
    if (sameFolder(sources, plan.bitmaps())) return plan;
    const fs::path& dir = plan.bitmaps().host;
    host::FolderIndex index(dir);
    for (const SourceFile& source : sources.files) {
        const std::string winDst = plan.bitmaps().win.join(source.name).str();
        const auto stored = index.find(source.name);
        const std::string dst = stored.value_or(source.name);
        auto same = sameAsSource(host::pathIn(dir, dst), source.info, winDst);
        if (!same) return same.error();
        if (*same) continue;
        // Counts planned files, not sources: with the second of three skipped, the third gets 1.
        const std::size_t n = plan.files.size();
        journal::Entry entry{
            dst, journal::hiddenName(plan.work, journal::Hidden::Stage, n), {}, {}};
        // An empty keep marks a destination that replaces nothing.
        if (stored) entry.keep = journal::hiddenName(plan.work, journal::Hidden::Keep, n);
        plan.files.push_back(PlannedFile{source, winDst, std::move(entry)});
    }
    // The old files stay until the end, so the whole skin must fit beside them.
    if (auto r = checkSpace(dir, needs(plan)); !r) return r.error();
    return plan;
}

}  // namespace platform::apply
