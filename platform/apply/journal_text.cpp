// Records end in NUL, fields are split by '/': neither is ever part of a
// host file name nor of a Windows path.
#include "platform/apply/journal_text.h"

#include "platform/host/hostio.h"

namespace platform::apply::journal {

namespace {

// Appends one record: {kMade, kPrevious} becomes "made/previous" and a NUL. An empty field still
// gets its slash, so a file without a keep ends in '/' and splits back into four fields, the last
// one empty.
void add(std::string& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view f : fields) {
        if (!first) out += '/';
        out.append(f);
        first = false;
    }
    out += '\0';
}

// Three fields in one string: `add` sees a single field, but the reader splits it into device,
// inode and size. That is why a placed record has five fields.
std::string id(const FileId& f) {
    return std::to_string(f.dev) + '/' + std::to_string(f.ino) + '/' + std::to_string(f.size);
}

}  // namespace

// One of our unique names of `kind`: "<stem><digits>-<digits>.tmp".
bool ourName(std::string_view name, host::TempKind kind) {
    const std::string_view stem = host::tempStem(kind);
    if (!name.starts_with(stem) || !name.ends_with(".tmp")) return false;
    name = name.substr(stem.size(), name.size() - stem.size() - 4);
    const auto dash = name.find('-');
    unsigned long a = 0, b = 0;
    return dash != std::string_view::npos && numberOf(name.substr(0, dash), a) &&
           numberOf(name.substr(dash + 1), b);
}

// A name in a work folder: the kind's letter and a number.
bool shortName(std::string_view name, Hidden kind) {
    unsigned long n = 0;
    return name.size() > 1 && name[0] == static_cast<char>(kind) && numberOf(name.substr(1), n);
}

// A hidden name as written: its work folder is said once, in the work record.
std::string_view field(std::string_view hidden) {
    // "W/s3" gives "s3". A name without a work folder, and an empty keep, come back whole.
    return hidden.substr(workOf(hidden).empty() ? 0 : workOf(hidden).size() + 1);
}

// The result is a relative path, so joining it to a folder reaches into that folder's work folder:
// "W", Keep and 4 give "W/k4".
std::string hiddenName(const std::string& work, Hidden kind, std::size_t n) {
    return work + '/' + static_cast<char>(kind) + std::to_string(n);
}

std::string_view workOf(std::string_view hidden) {
    const auto slash = hidden.find('/');
    return slash == std::string_view::npos ? std::string_view() : hidden.substr(0, slash);
}

bool isCopy(std::string_view hidden) {
    return workOf(hidden).empty() ? ourName(hidden, host::TempKind::Stage)
                                  : shortName(field(hidden), Hidden::Copy);
}

namespace {

void encodeLooks(std::string& out, const Journal& j) {
    for (const NamedFolder& n : j.looks) {
        if (n.made) {
            add(out, {kFolder, roleName(n.role), n.win, kMade});
        } else {
            add(out, {kFolder, roleName(n.role), n.win});
        }
    }
}

void encodeFiles(std::string& out, const Journal& j) {
    for (const Entry& e : j.entries) {
        const std::string_view in = e.keep.empty() ? "" : roleName(e.keptIn);
        add(out, {kFile, e.dst, field(e.stage), field(e.keep), in});
    }
    // A keep moved into a look is named by its file record.
    for (const LookFile& f : j.lookFiles) {
        if (isCopy(f.stage)) add(out, {kLook, roleName(f.folder), f.name, field(f.stage)});
    }
    for (const OldFile& f : j.old) {
        if (f.id) {
            add(out, {f.yours ? kYours : kOld, f.name, id(*f.id)});
        } else {
            add(out, {kOld, f.name});
        }
    }
}

}  // namespace

std::string encode(const Journal& j, bool placed) {
    std::string out;
    add(out, {kHeader});
    if (!j.work.empty()) add(out, {kWork, j.work});
    encodeLooks(out, j);
    encodeFiles(out, j);
    for (const Entry& e : j.entries) {
        if (placed && e.placed) add(out, {kPlaced, field(e.stage), id(*e.placed)});
    }
    add(out, {kEnd});
    return out;
}

}  // namespace platform::apply::journal
