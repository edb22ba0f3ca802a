/*
 * Turns outside names into paths below a root by refusing anything but plain "/"-separated
 * segments. join relies on isSafeRelative before it appends, while isReservedName is a separate
 * test that join does not make, so a caller writing below the writable root has to ask both.
 */
#include "platform/SafePath.h"

#include "engine/UserDefault.h"

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool SafePath::isSafeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':') return false;
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing "/" yields one more, empty segment: for
    // "a/" start becomes 2, equal to the size, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (segment.find('\\') != std::string_view::npos) return false;
        if (segment.find('\0') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> SafePath::join(std::string_view root, std::string_view name) {
    if (root.empty() || !isSafeRelative(name)) return std::nullopt;
    std::string path(root);
    if (path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

bool SafePath::isReservedName(std::string_view name) {
    // The host keeps the secret store in the writable folder's ".secrets" (host::secretsFolderFor);
    // the store and the settings are named by the game data and the engine.
    static constexpr std::string_view kReserved[] = {"ZQ/ZQUserGameData.xml", engine::UserDefault::kFileName,
                                                     ".secrets"};
    for (std::string_view reserved : kReserved) {
        // A prefix counts only when the name ends there or goes on with "/": ".secrets/x" is
        // reserved, ".secretsX" is not.
        if (name.size() < reserved.size() || name.compare(0, reserved.size(), reserved) != 0) continue;
        if (name.size() == reserved.size() || name[reserved.size()] == '/') return true;
    }
    return false;
}
