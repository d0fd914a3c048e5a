// ZIP extraction on libarchive. Decompressing is most of an unpack's time,
// so where files written at once do not interleave on the medium the
// entries are shared among two readers of the same archive, each on its
// own thread: one skips what the other extracts at the cost of a seek.
#include "platform/archive/unzip.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

#include "platform/archive/extraction.h"
#include "platform/archive/zip_bounds.h"
#include "platform/base/at_once.h"
#include "platform/host/hostio.h"

namespace platform {

namespace {

constexpr std::size_t kReadBlock = 1u << 20;
constexpr std::size_t kReaders = 2;

struct ArchiveFree {
    const LibArchive* la;
    void operator()(archive* a) const { la->read_free(a); }
};

using Reader = std::unique_ptr<archive, ArchiveFree>;

// A reader from the start of the archive's file.
Result<Reader> openReader(const LibArchive& la, const Fd& fd, const std::string& label) {
    if (const host::Status err = host::seek(fd, 0)) return errorFromErrno(err, label);
    Reader reader(la.read_new(), ArchiveFree{&la});
    la.read_support_format_zip(reader.get());
    // The library reads through the C runtime's descriptor, which both
    // systems give an open file.
    if (la.read_open_fd(reader.get(), fd.get(), kReadBlock) != ARCHIVE_OK) {
        return archiveError(la, reader.get(), label);
    }
    return reader;
}

// The progress of all readers: what every one has consumed of the archive,
// the one total known before the end (a ZIP's entries are read as they come).
class Tally {
  public:
    Tally(std::size_t readers, Progress* progress) : progress_(progress), at_(readers, 0) {}
    void reached(std::size_t reader, const Fd& fd);

  private:
    Progress* progress_;
    std::mutex mutex_;
    std::vector<std::uint64_t> at_;
    std::uint64_t counted_ = 0;
};

void Tally::reached(std::size_t reader, const Fd& fd) {
    if (progress_ == nullptr) return;
    std::uint64_t now = 0;
    if (host::offsetOf(fd, now) != 0) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    at_[reader] = std::max(at_[reader], now);
    const std::uint64_t all = *std::min_element(at_.begin(), at_.end());
    if (all > counted_) progress_->addBytes(all - counted_);
    counted_ = std::max(counted_, all);
}

struct Lane {
    Reader reader;
    const Fd* fd = nullptr;
    int first = ARCHIVE_EOF;  // the first header's result
    archive_entry* entry = nullptr;
};

// A reader at the archive's first header.
Result<Lane> startLane(const LibArchive& la, const Fd& fd, const std::string& label) {
    auto reader = openReader(la, fd, label);
    if (!reader) return reader.error();
    Lane lane{std::move(*reader), &fd};
    lane.first = la.read_next_header(lane.reader.get(), &lane.entry);
    if (lane.first == ARCHIVE_FATAL) return archiveError(la, lane.reader.get(), label);
    return lane;
}

// What every reader shares with the others.
struct Readers {
    const LibArchive& la;
    std::size_t count;
    std::size_t sharedFolders;
    Tally& tally;
    Progress* progress;
    const std::string& label;
};

// The reader that extracts an entry; a name that cannot be used is refused
// by the first.
std::size_t readerOf(const Readers& all, ReaderShares& shares, archive_entry* e) {
    if (all.count == 1) return 0;
    const auto path = parseHeaderName(all.la.entry_pathname(e));
    if (!path) return 0;
    const auto size = static_cast<std::uint64_t>(std::max<la_int64_t>(0, all.la.entry_size(e)));
    return shares.of(readerKey(*path, all.sharedFolders), size);
}

// Every header is read by every reader; an error between entries is told by
// each that meets it, and the report keeps one per place.
Result<void> runLane(const Readers& all, Lane& lane, std::size_t index, Extraction& x) {
    const Utf8ThreadLocale locale;
    const LibArchive& la = all.la;
    ReaderShares shares(all.count);
    archive* a = lane.reader.get();
    archive_entry* e = lane.entry;
    std::size_t place = 0;
    for (int r = lane.first; r != ARCHIVE_EOF; r = la.read_next_header(a, &e), ++place) {
        if (stopRequested(all.progress)) {
            return Error{ErrorKind::Cancelled, all.label,
                         QT_TRANSLATE_NOOP("platform::Reason", "the unpacking was cancelled")};
        }
        if (r == ARCHIVE_OK || r == ARCHIVE_WARN) {
            if (readerOf(all, shares, e) != index) continue;
            x.entry(e, place);
            if (all.progress != nullptr && la.entry_filetype(e) == AE_IFREG) {
                all.progress->addFile();
            }
            all.tally.reached(index, *lane.fd);
        } else {
            x.skip(archiveError(la, a, all.label), place);
            if (r == ARCHIVE_FATAL) break;  // the rest cannot be reached
        }
    }
    all.tally.reached(index, *lane.fd);
    return {};
}

// The readers' reports as one, in the archive's order.
ExtractReport merge(std::vector<NumberedReport>& reports) {
    NumberedReport all;
    for (NumberedReport& r : reports) {
        std::move(r.written.begin(), r.written.end(), std::back_inserter(all.written));
        std::move(r.skipped.begin(), r.skipped.end(), std::back_inserter(all.skipped));
    }
    const auto byPlace = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(all.written.begin(), all.written.end(), byPlace);
    std::stable_sort(all.skipped.begin(), all.skipped.end(), byPlace);
    const auto samePlace = [](const auto& a, const auto& b) { return a.first == b.first; };
    all.skipped.erase(std::unique(all.skipped.begin(), all.skipped.end(), samePlace),
                      all.skipped.end());
    ExtractReport out;
    for (auto& [place, name] : all.written) out.written.push_back(std::move(name));
    for (auto& [place, error] : all.skipped) out.skipped.push_back(std::move(error));
    return out;
}

// The destination made when missing, as the text every entry's path
// starts with.
Result<std::string> destinationRoot(const std::filesystem::path& destination,
                                    const std::string& destLabel) {
    std::error_code ec;
    std::filesystem::create_directories(destination, ec);
    if (ec || !std::filesystem::is_directory(destination, ec)) {
        return errorFromErrno(ec ? ec.value() : ENOTDIR, destLabel);
    }
    std::string root = host::textOf(destination.lexically_normal());
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// Up to `count` lanes in all, each on the archive opened once more. A
// reader that cannot be had is no failure: fewer read it all.
void addLanes(const LibArchive& la, const Fd& archive, const std::string& label, std::size_t count,
              std::vector<Fd>& more, std::vector<Lane>& lanes) {
    more.reserve(count);  // the lanes point at them
    for (std::size_t i = 1; i < count; ++i) {
        Fd fd;
        if (host::reopen(archive, fd) != 0) break;
        more.push_back(std::move(fd));
        auto lane = startLane(la, more.back(), label);
        if (!lane) break;
        lanes.push_back(std::move(*lane));
    }
}

// Readers share an archive only where files written at once do not
// interleave on the medium.
std::size_t readerCount(std::size_t asked, const host::FileSystem* where) {
    if (asked != 0) return asked;
    return where != nullptr && where->allocatesAtWriteBack ? kReaders : 1;
}

// Every lane on a thread of its own, their reports merged.
Result<ExtractReport> runLanes(const LibArchive& la, std::vector<Lane>& lanes,
                               const ArchiveSurvey& survey, Progress& progress,
                               const std::string& label, const std::string& root) {
    Tally tally(lanes.size(), &progress);
    const Readers all{la, lanes.size(), survey.shared.count(), tally, &progress, label};
    std::vector<Extraction> writers;
    for (const Lane& lane : lanes) writers.emplace_back(la, lane.reader.get(), root);
    const AtOnce run = forEachAtOnce(lanes.size(), lanes.size(), [&](std::size_t i) {
        return runLane(all, lanes[i], i, writers[i]);
    });
    if (run.error) return *run.error;
    std::vector<NumberedReport> reports;
    for (Extraction& x : writers) reports.push_back(x.take());
    return merge(reports);
}

}  // namespace

Result<ExtractReport> unzip(const Unzip& what, Progress& progress) {
    const Utf8ThreadLocale locale;
    const std::string& label = what.archiveLabel;
    // Declared before the readers, so closed after them: libarchive does not own them.
    const auto file = host::openForReading(what.archive, label);
    if (!file) return file.error();
    if (file->info.kind != host::Kind::File) {
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "not a file")};
    }
    if (progress.counts().bytesTotal == 0) progress.setTotals(0, file->info.size);
    const auto library = libArchive();
    if (!library) return library.error();
    const LibArchive& la = **library;
    // A pass over the headers, where it tells something: the space the files
    // need, and how readers could share them.
    host::FileSystem where;
    const bool known = host::fileSystemOf(what.destination, where) == 0;
    const auto free = known ? where.free : std::nullopt;
    std::size_t count = readerCount(what.readers, known ? &where : nullptr);
    ArchiveSurvey survey;
    if (count > 1 || free) {
        auto sizing = openReader(la, file->fd, label);
        if (!sizing) return sizing.error();
        survey = surveyArchive(la, sizing->get());
        if (free) {
            if (auto fits = checkFits(survey, label, *free); !fits) return fits.error();
        }
    }
    if (what.readers == 0 && !survey.worthSharing()) count = 1;
    std::vector<Fd> more;  // before the readers, so closed after them
    std::vector<Lane> lanes;
    auto first = startLane(la, file->fd, label);
    if (!first) return first.error();
    lanes.push_back(std::move(*first));
    const auto root = destinationRoot(what.destination, what.destinationLabel);
    if (!root) return root.error();
    addLanes(la, file->fd, label, count, more, lanes);
    return runLanes(la, lanes, survey, progress, label, *root);
}

}  // namespace platform
