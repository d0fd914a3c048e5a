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

}  // namespace

platform::Result<BitmapShape> checkBitmap(const platform::System& system, std::string_view file) {
    // The size limit is the check's own; the open takes any size.
    auto opened = system.openInput(file, std::numeric_limits<std::size_t>::max());
    if (!opened) return opened.error();
    auto info = inspect(*opened);
    if (!info) {
        platform::Error e = info.error();
        e.path = opened->path();
        return e;
    }
    return BitmapShape{info->width, info->height, info->bitsPerPixel, info->paletted()};
}

namespace {

// The bitmap `name` of a folder; a folder that is no path fails each.
platform::Result<BitmapShape> checkIn(const platform::System& system,
                                      const platform::Result<platform::WinPath>& folder,
                                      std::string_view name) {
    if (!folder) return folder.error();
    return checkBitmap(system, folder->join(name).str());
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
    if (!bitmapFolder.empty()) {
        if (auto listed = system.files(bitmapFolder, "*.bmp")) {
            check.compared = true;
            for (std::string& n : *listed) current.emplace(platform::foldName(n), std::move(n));
        }
    }
    const auto skinAt = system.fullPath(folder);
    const auto bitmapsAt = system.fullPath(bitmapFolder);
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
