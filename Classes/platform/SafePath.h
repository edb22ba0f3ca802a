#pragma once
// The one way to turn a name that came from outside (a ZIP entry name, a patch-list path, a name
// taken from a URL, a data table or a server reply) into a path below a root folder. A name is
// accepted only as a plain relative path of "/"-separated segments; anything that could reach
// outside the root, or that different systems would read differently, is refused:
//   - empty names, absolute names ("/x"), empty segments ("a//b", a trailing "/"),
//   - the segments "." and "..",
//   - backslashes (a separator on some systems, a plain character on others),
//   - NUL bytes (they would cut the name short in any C interface),
//   - a drive letter at the start ("C:x", "c:/x").
// A refused name is an error for that one item; callers never fall back to the raw name.
// Pure functions: safe for concurrent use by multiple threads.

#include <optional>
#include <string>
#include <string_view>

struct SafePath {
    // True when name is an acceptable relative path by the rules above.
    static bool isSafeRelative(std::string_view name);

    // root + name, with one "/" between them, when name is acceptable; nullopt otherwise (and
    // for an empty root, which would make the result relative to the working folder).
    [[nodiscard]] static std::optional<std::string> join(std::string_view root, std::string_view name);

    // True when name, taken below the writable root, is one of the writable folder's own files
    // or folders, or lies inside one (as a folder in place of the file would): the local store
    // "ZQ/ZQUserGameData.xml", the stored settings "UserDefault.xml" and the secret store's
    // folder ".secrets". An archive entry or a patch path naming one is refused, so no download
    // can replace the store, turn it into a folder or plant a file among the secrets.
    static bool isReservedName(std::string_view name);
};
