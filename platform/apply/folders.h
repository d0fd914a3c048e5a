// The folders one apply writes in, each by its role: the bitmap folder and,
// when the looks are kept, the previous look and the original look. They
// change in one transaction: the plan lists them, the journal names the
// looks', and the run and the recovery go over the list alike.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/windows/system.h"

namespace platform::apply {

enum class Role : char { Bitmaps, Previous, Original };

struct Folder {
    Role role;
    ResolvedPath at;
    bool made = false;  // made by this apply: an undo removes it again, once empty
};
// The bitmap folder first.
using Folders = std::vector<Folder>;

// The folder of `role`; none when the looks are not kept.
const Folder* folderOf(const Folders& folders, Role role);
// The journal's word for a role, and back.
std::string_view roleName(Role role);
std::optional<Role> roleNamed(std::string_view name);

}  // namespace platform::apply
