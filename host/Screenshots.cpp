#include "host/Screenshots.h"

#include "engine/AtomicFile.h"
#include "engine/Image.h"
#include "engine/Screenshot.h"
#include "engine/Trace.h"

#include <filesystem>
#include <system_error>

namespace host {

Screenshots::Screenshots() : writer_(&Screenshots::writeRunningScene) {}

void Screenshots::setWriter(Writer writer) {
    writer_ = writer ? std::move(writer) : Writer(&Screenshots::writeRunningScene);
}

bool Screenshots::writeRunningScene(const std::string& path, std::string& error) {
    engine::Image image;
    if (!engine::Screenshot::compose(image)) {
        error = "no running scene to take";
        return false;
    }
    // A run that takes a picture every second must not slow down for it.
    std::optional<std::string> png = image.encodePNGFast();
    if (!png) {
        error = "the picture could not be encoded";
        return false;
    }
    if (const std::filesystem::path folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
        std::error_code ignored;  // a folder that cannot be made fails the write below, with its reason
        std::filesystem::create_directories(folder, ignored);
    }
    if (const engine::Status written = engine::AtomicFile::write(path, *png); !written) {
        error = written.reason();
        return false;
    }
    return true;
}

std::string Screenshots::scriptPicturePath(const std::string& folder, const std::string& file) {
    const std::filesystem::path name(file);
    if (name.is_absolute() || folder.empty()) return file;
    return (std::filesystem::path(folder) / name).string();
}

bool Screenshots::take(const std::string& path) {
    std::string error;
    bool ok = writer_(path, error);
    if (ok)
        engine::trace::emit("screenshot", {{"path", path}, {"ok", true}});
    else
        engine::trace::emit("screenshot", {{"path", path}, {"ok", false}, {"reason", error}});
    return ok;
}

}  // namespace host
