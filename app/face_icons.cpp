/*
 * Makes the folder list's face icons on one worker thread. relist() fills a queue of subfolders,
 * inView() reorders it, and work() takes the front job, has make() build the icon and posts the
 * result back to this object's thread, where the list is changed. Queue, bitmap folder, scale,
 * generation and the two flags are shared under mutex_; the cache belongs to the worker alone.
 */
#include "app/face_icons.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "app/check_text.h"
#include "controls/bitmap_decode.h"
#include "controls/dir_list.h"
#include "platform/bitmap/bmp.h"
#include "platform/text/casefold.h"
#include "setup/chooser.h"
#include "setup/skin_check.h"

namespace app {
namespace {

// Beyond this many faces kept, the oldest identities are dropped.
constexpr std::size_t kMaxCached = 2048;

const QColor kBrokenMark(0xC8, 0x10, 0x10);
const QColor kDiffersMark(0xE8, 0xA0, 0x00);

// A 300x150 picture in a 32x32 box becomes 32x16. A 1000x10 one would come to 32x0, so each side
// is raised to at least 1.
QSize fitted(QSize picture, QSize box) {
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A skin that is both broken and different gets the broken mark.
FaceMark markOf(const setup::SkinCheck& check) {
    if (!check.broken.empty()) return FaceMark::Broken;
    if (!check.differs.empty()) return FaceMark::Differs;
    return FaceMark::None;
}

}  // namespace

QImage faceIcon(const QImage& face, FaceMark mark, QSize box, qreal scale) {
    const QSize device(static_cast<int>(std::ceil(box.width() * scale)),
                       static_cast<int>(std::ceil(box.height() * scale)));
    QImage icon(device, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    const QSize size = fitted(face.size(), device);
    const QRect at(
        QPoint((device.width() - size.width()) / 2, (device.height() - size.height()) / 2), size);
    p.drawImage(at, controls::fitPicture(face, size));
    if (mark != FaceMark::None) {
        // A dot at the foot, ringed in white so it reads on any face.
        const qreal r = device.width() * 0.22;
        // The ring is `scale` wide and straddles the outline, so half of it is added to the radius
        // to keep it inside the icon. At 32 pixels and scale 1, r is 7.04 and the centre 24.46,
        // which puts the outer edge at exactly 32.
        const QPointF centre(device.width() - r - scale * 0.5, device.height() - r - scale * 0.5);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, scale));
        p.setBrush(mark == FaceMark::Broken ? kBrokenMark : kDiffersMark);
        p.drawEllipse(centre, r, r);
    }
    p.end();
    // Set only after drawing: the coordinates above are device pixels, and a painter on an image
    // with a ratio would scale them again.
    icon.setDevicePixelRatio(scale);
    return icon;
}

// The thread starts here, before cache_ is constructed, but held_ keeps it from taking a job until
// a paint event after construction.
FaceIcons::FaceIcons(const platform::System& system, controls::DirList& list)
    : system_(system), list_(list), box_(list.iconSize()), worker_([this] { work(); }) {
    list_.viewport()->installEventFilter(this);
}

bool FaceIcons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == list_.viewport()) {
        watched->removeEventFilter(this);
        // Once this paint is done: the window's first paint is not to share
        // the machine with the faces.
        QMetaObject::invokeMethod(
            this,
            [this] {
                {
                    std::lock_guard lock(mutex_);
                    held_ = false;
                }
                wake_.notify_one();
            },
            Qt::QueuedConnection);
    }
    return false;
}

FaceIcons::~FaceIcons() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A job in hand is finished first, as it still uses the members and the system.
    worker_.join();
}

// Applies to jobs taken from now on; marks already shown stay until relist() queues their folders
// again.
void FaceIcons::setBitmapFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    bitmaps_ = std::move(folder);
}

// With five subfolders and rows 2 and 3 in view, the queue becomes 2, 3, 0, 1, 4.
void FaceIcons::relist() {
    // The list is asked before the lock is taken: asking it may scroll it,
    // which calls inView().
    std::deque<Job> jobs;
    const int count = list_.subfolderCount();
    std::vector<bool> queued(static_cast<std::size_t>(count), false);
    for (const int i : list_.subfoldersInView()) {
        jobs.push_back({i, list_.entryPath(i)});
        queued[static_cast<std::size_t>(i)] = true;
    }
    for (int i = 0; i < count; ++i) {
        if (!queued[static_cast<std::size_t>(i)]) jobs.push_back({i, list_.entryPath(i)});
    }
    const qreal scale = list_.devicePixelRatioF();
    {
        std::lock_guard lock(mutex_);
        // Results still under way carry the old number and are dropped, since their index may now
        // mean another folder.
        ++generation_;
        jobs_ = std::move(jobs);
        scale_ = scale;
    }
    wake_.notify_one();
}

void FaceIcons::inView() {
    const std::vector<int> rows = list_.subfoldersInView();
    std::lock_guard lock(mutex_);
    // Those still waiting move to the front, top row first.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto at =
            std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.index == *row; });
        if (at == jobs_.end() || at == jobs_.begin()) continue;
        Job job = std::move(*at);
        jobs_.erase(at);
        jobs_.push_front(std::move(job));
    }
}

void FaceIcons::work() {
    for (;;) {
        Job job;
        std::string bitmaps;
        qreal scale = 1;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || (!held_ && !jobs_.empty()); });
            if (stop_) return;
            // Everything the job needs is copied out under the lock, so the slow reading and
            // decoding never block the window's thread.
            job = std::move(jobs_.front());
            jobs_.pop_front();
            bitmaps = bitmaps_;
            scale = scale_;
            generation = generation_;
        }
        auto made = make(job, bitmaps, scale);
        if (!made) continue;
        // Widgets only on the window's thread; a result for a listing
        // gone since is dropped there.
        QMetaObject::invokeMethod(
            this,
            [this, generation, index = job.index, made = std::move(*made)]() mutable {
                {
                    std::lock_guard lock(mutex_);
                    if (generation != generation_) return;
                }
                list_.setFace(index, QIcon(QPixmap::fromImage(made.icon)), made.note,
                              std::move(made.picture));
            },
            Qt::QueuedConnection);
    }
}

std::optional<FaceIcons::Made> FaceIcons::make(const Job& job, const std::string& bitmaps,
                                               qreal scale) {
    auto names = system_.files(job.folder, setup::kBitmapPattern);
    if (!names) return std::nullopt;
    const auto face = std::find_if(names->begin(), names->end(), [](const std::string& n) {
        return platform::sameName(n, setup::kFaceName);
    });
    if (face == names->end()) return std::nullopt;
    const std::string picture = job.folder + "\\" + *face;
    auto image = this->face(picture, scale);
    if (!image) return std::nullopt;
    // The check runs for every job, even when the face comes from the cache, because other bitmaps
    // may have changed while the face did not.
    const setup::SkinCheck check = setup::checkSkin(system_, job.folder, *names, bitmaps);
    return Made{faceIcon(*image, markOf(check), box_, scale), CheckText::line(check), picture};
}

// The face at the icon's size, from the cache when it is the same file.
std::optional<QImage> FaceIcons::face(const std::string& file, qreal scale) {
    auto opened = system_.openInput(file, controls::kMaxBitmapFileBytes);
    if (!opened) return std::nullopt;
    const platform::FileStamp& s = opened->stamp();
    // The scale is part of the key because the cached picture is already fitted to device pixels.
    // The stamp comes from the opened file, the same one decoded below.
    const Identity id{s.device, s.inode, s.size, s.modifiedSec, s.modifiedNsec, scale};
    if (const auto hit = cache_.find(id); hit != cache_.end()) return hit->second;

    std::vector<std::uint8_t> head(std::min<std::uint64_t>(platform::kBmpHeadBytes, s.size));
    if (!opened->readAt(0, head)) return std::nullopt;
    const auto info = platform::inspectBmp(head, s.size);
    if (!info) return std::nullopt;
    const QSize device(static_cast<int>(std::ceil(box_.width() * scale)),
                       static_cast<int>(std::ceil(box_.height() * scale)));
    auto decoded =
        controls::decodeBitmap(*opened, fitted(QSize(info->width, info->height), device));
    if (!decoded) return std::nullopt;
    // A full cache is emptied whole; faces needed later are decoded again. Failures are not
    // stored, so a bad file is tried anew on each listing.
    if (cache_.size() >= kMaxCached) cache_.clear();
    cache_.emplace(id, decoded->image);
    return decoded->image;
}

}  // namespace app
