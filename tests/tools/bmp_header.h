// Reads the few header fields the tests check straight from the bytes, so a
// picture's depth is seen as the simulator sees it, not as Qt converts it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>

namespace tools_test {

struct BmpHeader {
    std::int32_t width;
    std::int32_t height;
    int bitsPerPixel;
    std::uint32_t compression;
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline std::uint32_t le32(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

inline std::optional<BmpHeader> bmpHeader(const QByteArray& bytes) {
    if (bytes.size() < 54 || !bytes.startsWith("BM")) return std::nullopt;
    const auto bits = static_cast<int>(static_cast<std::uint8_t>(bytes[28]) |
                                       static_cast<std::uint8_t>(bytes[29]) << 8);
    return BmpHeader{static_cast<std::int32_t>(le32(bytes, 18)),
                     static_cast<std::int32_t>(le32(bytes, 22)), bits, le32(bytes, 30)};
}

}  // namespace tools_test
