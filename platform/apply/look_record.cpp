#include "platform/apply/look_record.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "platform/base/fd.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply::journal {

namespace fs = std::filesystem;
using host::TempKind;

namespace {

constexpr std::string_view kHeader = "quvex-skins look record 1", kFile = "F", kEnd = "end";
// Fields per file after its tag: name, size, hash.
constexpr std::size_t kFields = 3;
// Far above a record of the largest skin (a few thousand bitmaps).
constexpr std::size_t kMaxRecord = 1u << 20;

template <typename T>
bool number(std::string_view s, T& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && !host::ownName(name);
}

std::optional<RecordedFile> fileOf(const std::vector<std::string>& f, std::size_t at) {
    RecordedFile r{f[at]};
    if (!plainName(r.name) || !number(f[at + 1], r.size) || !number(f[at + 2], r.hash)) {
        return std::nullopt;
    }
    return r;
}

std::string encode(const std::vector<RecordedFile>& files) {
    std::string text;
    auto field = [&](std::string_view f) {
        text += f;
        text += '\0';
    };
    field(kHeader);
    for (const RecordedFile& f : files) {
        field(kFile);
        field(f.name);
        field(std::to_string(f.size));
        field(std::to_string(f.hash));
    }
    field(kEnd);
    return text;
}

// Whether the name is free or holds a regular file, which `there` says: a
// link, folder or FIFO there is not ours to replace.
bool freeOrFile(const fs::path& p, bool& there) {
    host::FileInfo info;
    const host::Status err = host::statusOf(p, host::Links::Keep, info);
    there = err == 0;
    return err == ENOENT || (err == 0 && info.kind == host::Kind::File);
}

}  // namespace

std::optional<LookRecord> LookRecord::read(const fs::path& look) {
    const std::vector<std::string> f =
        host::ownFields(host::tempName(look, TempKind::LookRecord), kMaxRecord);
    if (f.size() < 2 || f.front() != kHeader || f.back() != kEnd) return std::nullopt;
    LookRecord record;
    std::set<std::string> names;
    for (std::size_t at = 1; at + 1 < f.size(); at += kFields + 1) {
        if (f[at] != kFile || at + kFields + 1 >= f.size()) return std::nullopt;
        auto file = fileOf(f, at + 1);
        if (!file || !names.insert(foldName(file->name)).second) return std::nullopt;
        record.files_.push_back(std::move(*file));
    }
    return record;
}

bool LookRecord::holds(const fs::path& file, const host::FileInfo& info) const {
    const std::string name = foldName(host::textOf(file.filename()));
    for (const RecordedFile& f : files_) {
        if (foldName(f.name) != name) continue;
        // Only a file of the recorded size is read.
        return info.kind == host::Kind::File && f.size == info.size && hashOf(file) == f.hash;
    }
    return false;
}

namespace {

// The look record's hash of a file's bytes, fed in chunks whose sizes are
// multiples of 32 but the last.
class Lanes {
  public:
    void add(const unsigned char* p, std::size_t n) {
        length_ += n;
        // In locals: the lanes in the object could alias the bytes read.
        std::uint64_t l0 = lane_[0], l1 = lane_[1], l2 = lane_[2], l3 = lane_[3];
        std::size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            mix(l0, word(p + i));
            mix(l1, word(p + i + 8));
            mix(l2, word(p + i + 16));
            mix(l3, word(p + i + 24));
        }
        for (; i < n; ++i) mix(l0, p[i]);
        lane_[0] = l0, lane_[1] = l1, lane_[2] = l2, lane_[3] = l3;
    }
    std::uint64_t done() const {
        std::uint64_t h = length_;
        for (const std::uint64_t l : lane_) mix(h, l);
        return h;
    }

  private:
    // The machine's own byte order: a look's record is read where it was written.
    static std::uint64_t word(const unsigned char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static void mix(std::uint64_t& h, std::uint64_t w) {
        h = (h ^ w) * 0x100000001b3u;
        h ^= h >> 29;
    }
    std::uint64_t lane_[4] = {0xcbf29ce484222325u, 0x84222325cbf29ce4u, 0x9e3779b97f4a7c15u,
                              0xc2b2ae3d27d4eb4fu};
    std::uint64_t length_ = 0;
};

}  // namespace

std::optional<std::uint64_t> hashOf(const fs::path& file) {
    Fd fd;
    host::FileInfo info;
    if (host::open(file, host::Open::ReadOwn, fd) != 0 || host::statusOf(fd, info) != 0 ||
        info.kind != host::Kind::File) {
        return std::nullopt;
    }
    // A slip of the user's hand is no attack on a hash: four lanes of eight
    // bytes each, so the multiplies do not wait on each other (a byte at a
    // time cost an apply with the looks kept about 30 ms for 60 bitmaps; this
    // takes a twelfth of it).
    std::vector<unsigned char> chunk(64u << 10);
    Lanes lanes;
    for (;;) {
        std::size_t got = 0;
        if (host::readInto(fd, chunk.data(), chunk.size(), got) != 0) return std::nullopt;
        lanes.add(chunk.data(), got);
        if (got < chunk.size()) return lanes.done();
    }
}

bool keptWith(const host::FileInfo& kept, const host::FileInfo& placed) {
    constexpr std::int64_t kSlack = 30;  // seconds
    return kept.kind == host::Kind::File && placed.kind == host::Kind::File &&
           kept.changed.sec <= placed.changed.sec + kSlack;
}

host::Status writeRecord(const fs::path& look, const std::vector<RecordedFile>& files) {
    const fs::path record = host::tempName(look, TempKind::LookRecord);
    const fs::path next = host::tempName(look, TempKind::LookRecordNew);
    bool recorded = false, left = false;
    if (!freeOrFile(record, recorded) || !freeOrFile(next, left)) return EEXIST;
    if (left) static_cast<void>(host::remove(next));  // a killed write's
    {
        Fd fd;
        if (const host::Status err =
                host::create(next, 0644, host::Bits::LessUmask, host::Purpose::Record, fd)) {
            return err;
        }
        const std::string text = encode(files);
        host::Status err = host::writeAll(fd, text.data(), text.size());
        if (err == 0) err = host::syncData(fd);
        if (err != 0) {
            static_cast<void>(host::remove(next));
            return err;
        }
    }
    host::giveToOwnerOfParent(next);
    if (const host::Status err = host::replaceByRename(next, record)) {
        static_cast<void>(host::remove(next));
        return err;
    }
    return host::syncFolder(look);
}

host::Status removeRecord(const fs::path& look) {
    const fs::path record = host::tempName(look, TempKind::LookRecord);
    host::FileInfo info;
    const host::Status err = host::statusOf(record, host::Links::Keep, info);
    if (err == ENOENT) return 0;
    if (err != 0) return err;
    if (info.kind != host::Kind::File) return EEXIST;
    const host::Status removed = host::remove(record);
    return removed == ENOENT ? 0 : removed;
}

}  // namespace platform::apply::journal
