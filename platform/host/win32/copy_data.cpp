// Copying a file's bytes on Windows: ReadFile and WriteFile in large
// blocks (CopyFileEx copies whole files by name, not from an open handle).
#include <algorithm>
#include <vector>

#include "platform/base/faults.h"
#include "platform/host/host.h"

namespace platform::host {

Status copyData(const Fd& in, const Fd& out, std::uint64_t limit) {
    if (const int err = faults::injected(faults::Operation::Write)) return err;
    std::vector<char> buf(1 << 20);
    std::uint64_t left = limit;
    while (left > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buf.size()));
        std::size_t got = 0;
        if (const Status err = readInto(in, buf.data(), want, got); err != 0) return err;
        if (const Status err = writeAll(out, buf.data(), got); err != 0) return err;
        if (got < want) return kSourceShrank;
        left -= got;
    }
    return 0;
}

}  // namespace platform::host
