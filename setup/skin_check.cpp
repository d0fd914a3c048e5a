#include "setup/skin_check.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/bitmap/bmp.h"
#include "platform/text/casefold.h"

namespace setup {
namespace {

// Compressed data is read whole to be walked; nothing the preview would
// show is larger.
constexpr std::uint64_t kMaxCompressedBytes = 64u * 1024u * 1024u;

platform::Result<platform::BmpInfo> inspect(const platform::InputFile& file) {
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(platform::kBmpHeadBytes, file.size()));
    if (auto read = file.readAt(0, head); !read) return read.error();
    auto info = platform::inspectBmp(head, file.size());
    if (!info || !info->compressed()) return info;
    if (file.size() > kMaxCompressedBytes) {
        return platform::Error{
            platform::ErrorKind::IoError,
            {},
            QT_TRANSLATE_NOOP("platform::Reason", "the picture file is too large")};
    }
    std::vector<std::uint8_t> all(file.size());
    if (auto read = file.readAt(0, all); !read) return read.error();
    return platform::checkBmp(all);
}

platform::Result<BitmapShape> shapeOf(platform::Result<platform::InputFile> opened) {
    if (!opened) return opened.error();
    auto info = inspect(*opened);
    if (!info) {
        platform::Error e = info.error();
        e.path = opened->path();
        return e;
    }
    return BitmapShape{info->width, info->height, info->bitsPerPixel, info->paletted()};
}

// The size limit is the check's own; the open takes any size.
constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

}  // namespace

platform::Result<BitmapShape> checkBitmap(const platform::System& system, std::string_view file) {
    return shapeOf(system.openInput(file, kAnySize));
}

namespace {

// The bitmap `name` of a folder resolved once; a folder that is no path
// fails each.
platform::Result<BitmapShape> checkIn(const platform::System& system,
                                      const platform::Result<platform::ResolvedPath>& folder,
                                      std::string_view name) {
    if (!folder) return folder.error();
    return shapeOf(system.openInput(*folder, name, kAnySize));
}

}  // namespace

SkinCheck checkSkin(const platform::System& system, std::string_view folder,
                    const std::vector<std::string>& names, std::string_view bitmapFolder) {
    SkinCheck check;
    // No skin, nothing to apply: the bitmap folder is not read.
    if (names.empty()) return check;
    // The bitmap folder's names by their folded form, each until the skin
    // claims it.
    std::unordered_map<std::string, std::string> current;
    // Each folder is resolved once, not once for every file in it.
    const auto skinAt = system.resolve(folder);
    const auto bitmapsAt = system.resolve(bitmapFolder);
    if (!bitmapFolder.empty() && bitmapsAt) {
        if (auto listed = system.files(*bitmapsAt, "*.bmp")) {
            check.compared = true;
            for (std::string& n : *listed) current.emplace(platform::foldName(n), std::move(n));
        }
    }
    for (const std::string& name : names) {
        auto shape = checkIn(system, skinAt, name);
        if (!shape) {
            check.broken.push_back({name, shape.error().reason});
        }
        const auto it = check.compared ? current.find(platform::foldName(name)) : current.end();
        if (it == current.end()) {
            if (check.compared) check.adds.push_back(name);
            continue;
        }
        ++check.replaces;
        if (shape) {
            auto old = checkIn(system, bitmapsAt, it->second);
            if (old && *old != *shape) check.differs.push_back({name, *shape, *old});
        }
        current.erase(it);
    }
    for (auto& [folded, name] : current) check.keeps.push_back(std::move(name));
    std::sort(check.keeps.begin(), check.keeps.end(), [](const auto& a, const auto& b) {
        return platform::foldName(a) < platform::foldName(b);
    });
    return check;
}

}  // namespace setup
