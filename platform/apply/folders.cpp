/*
 * Finds folders by role and maps roles to journal words and back through one table, so both
 * directions agree.
 */
#include "platform/apply/folders.h"

namespace platform::apply {

namespace {

constexpr std::pair<Role, std::string_view> kRoles[] = {
    {Role::Bitmaps, "bitmaps"}, {Role::Previous, "previous"}, {Role::Original, "original"}};

}  // namespace

// Points into the caller's list, so it dangles once that list reallocates or dies.
const Folder* folderOf(const Folders& folders, Role role) {
    for (const Folder& f : folders) {
        if (f.role == role) return &f;
    }
    return nullptr;
}

std::string_view roleName(Role role) {
    for (const auto& [r, name] : kRoles) {
        if (r == role) return name;
    }
    return {};
}

std::optional<Role> roleNamed(std::string_view name) {
    for (const auto& [r, word] : kRoles) {
        // Exact, case-sensitive match: "Previous" or an empty field yields nullopt.
        if (word == name) return r;
    }
    return std::nullopt;
}

}  // namespace platform::apply
