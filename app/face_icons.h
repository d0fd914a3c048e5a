// Faces in the directory list: each subfolder that holds a face shows it as
// its icon, with a mark when OK would refuse the skin or ask about it, and
// the check's line as its note. Faces are decoded on a worker thread, the
// rows in view first, and kept in memory by the face file's identity
// (device, inode, size, modification time to the nanosecond), so a face
// replaced within the same second shows new. A folder that cannot be read,
// or holds no face, keeps its folder icon. None is decoded before the list
// is first painted.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "platform/windows/system.h"

namespace controls {
class DirList;
}

namespace app {

enum class FaceMark { None, Differs, Broken };

// The icon of a face: the picture fitted into a `box` of logical pixels,
// centred, drawn at `scale` device pixels to one, with the mark at its foot.
QImage faceIcon(const QImage& face, FaceMark mark, QSize box, qreal scale);

class FaceIcons : public QObject {
    Q_OBJECT
  public:
    FaceIcons(const platform::System& system, controls::DirList& list);
    ~FaceIcons() override;
    FaceIcons(const FaceIcons&) = delete;
    FaceIcons& operator=(const FaceIcons&) = delete;

    // What the marks compare with; none until set.
    void setBitmapFolder(std::string folder);
    // The list shows other subfolders: their faces come anew.
    void relist();
    // Rows came into view: theirs come next.
    void inView();

  protected:
    // Nothing is decoded before the list's first paint is done.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Job {
        int index;
        std::string folder;
    };
    struct Made {
        QImage icon;
        QString note;
        std::string picture;
    };
    using Identity =
        std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, qreal>;

    void work();
    std::optional<Made> make(const Job& job, const std::string& bitmaps, qreal scale);
    std::optional<QImage> face(const std::string& file, qreal scale);

    const platform::System& system_;
    controls::DirList& list_;
    const QSize box_;  // the list's icons', in logical pixels

    std::mutex mutex_;  // guards what follows up to the worker
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::uint64_t generation_ = 0;
    std::string bitmaps_;
    qreal scale_ = 1;
    bool stop_ = false;
    bool held_ = true;  // until the list's first paint
    std::thread worker_;

    std::map<Identity, QImage> cache_;  // the worker's own
};

}  // namespace app
