// The bitmap folder and both look folders of an ApplyScene at one moment,
// for the tests of the looks an apply keeps: the skins folder on the bitmap
// folder's file system, or on a tmpfs of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/apply_scene.h"
#include "tests/support/tmpfs_mount.h"

namespace qs_test {

inline const platform::apply::LookFolders kLooks{"C:\\Skins\\(previous look)",
                                                 "C:\\Skins\\(original look)"};

// The bitmaps of a snapshot of one folder, by name.
inline Snapshot bitmaps(const Snapshot& folder) {
    Snapshot out;
    for (const auto& [name, bytes] : folder) {
        if (name.size() > 4 && name.find('/') == std::string::npos &&
            (name.ends_with(".bmp") || name.ends_with(".BMP") || name.ends_with(".Bmp"))) {
            out[name] = bytes;
        }
    }
    return out;
}

// Contents shortened to their size and a hash, so a failure stays readable.
inline Snapshot digest(const Snapshot& snap) {
    Snapshot out;
    for (const auto& [name, bytes] : snap) {
        out[name] =
            std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

// A look folder without the record of what the last apply put there, which
// the tests of the looks check for what it says.
inline Snapshot folderOrNone(const fs::path& p) {
    if (!fs::exists(p)) return Snapshot{{"(none)", ""}};
    Snapshot snap = TempPrefix::snapshot(p);
    snap.erase(ApplyScene::kLookRecord);
    return digest(snap);
}

// The bitmap folder and both looks at one moment.
struct State {
    Snapshot bmps, previous, original;
    bool operator==(const State&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const State& s) {
    auto names = [&](const Snapshot& snap) {
        for (const auto& [k, v] : snap) out << ' ' << k << '(' << v.size() << ')';
    };
    out << "bmps:";
    names(s.bmps);
    out << " | previous:";
    names(s.previous);
    out << " | original:";
    names(s.original);
    return out;
}

// The scene's skins folder, on the bitmap folder's file system or on a
// tmpfs of its own.
class Looks : public ApplyScene {
  public:
    explicit Looks(bool otherFileSystem) {
        if (!otherFileSystem) return;
        const Snapshot there = TempPrefix::snapshot(skins());
        mount_ = std::make_unique<TmpfsMount>(skins(), 64u << 20);
        EXPECT_TRUE(mount_->mounted()) << "mounting a tmpfs needs root";
        for (const auto& [name, bytes] : there) {
            if (name.ends_with('/')) {
                TempPrefix::makeFolder(skins() / name);
            } else {
                TempPrefix::writeFile(skins() / name, bytes);
            }
        }
    }
    State state() const {
        return {now(), folderOrNone(skin("(previous look)")),
                folderOrNone(skin("(original look)"))};
    }
    platform::Result<void> apply(const std::string& skinName) const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : bitmaps(TempPrefix::snapshot(skin(skinName)))) {
            names.push_back(name);
        }
        return platform::apply::SkinApply(prefix().system())
            .apply("C:\\Skins\\" + skinName, names, "D:\\bmps", kLooks);
    }
    // No file or folder of ours left in the skins folder.
    bool clean() const {
        for (const auto& [name, bytes] : TempPrefix::snapshot(skins())) {
            if (name == "(previous look)/" + kLookRecord) continue;
            if (name.find(".~qs-") != std::string::npos) return false;
        }
        return true;
    }

  private:
    std::unique_ptr<TmpfsMount> mount_;
};

// The bitmaps of the bitmap folder as stored once `skin` is applied.
inline Snapshot appliedBitmaps(const Looks& scene, const std::string& skin) {
    return bitmaps(scene.applied(skin));
}

}  // namespace qs_test
