/*
 * Takes a picture of the running scene, writes it to disk as a PNG and reports the outcome as a
 * "screenshot" trace event. Control enters at take, which hands the path to the installed writer
 * or, without one, composes the scene, shrinks it, encodes it and writes it. Failures travel back
 * as a false result with a reason text, which ends up in the event. Script-given file names are
 * resolved to paths separately, before a picture is taken.
 */
#include "host/Screenshots.h"

#include "engine/AtomicFile.h"
#include "engine/Image.h"
#include "engine/Screenshot.h"
#include "engine/Trace.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace host {

// An empty writer brings back the built-in path, since take tests writer_ on each call.
void Screenshots::setWriter(Writer writer) { writer_ = std::move(writer); }

// Box filter: each target pixel is the rounded mean of the source block it covers. It only
// shrinks; a width below 1 or not under the image's own leaves the image untouched.
void Screenshots::scaleDown(engine::Image& image, int width) {
    const int w = image.width();
    const int h = image.height();
    if (width < 1 || width >= w) return;
    // Rounded to nearest in 64 bits, and at least 1 so that a very flat image keeps a row:
    // 1080x1920 at width 270 gives 480.
    const int height = std::max(1, static_cast<int>((static_cast<std::int64_t>(h) * width + w / 2) / w));
    // The source rows (or columns) [first, end) that target row (or column) i of n covers.
    auto span = [](int i, int n, int total) {
        // Neighbouring spans meet without gap or overlap: 10 columns onto 4 give [0,2), [2,5),
        // [5,7), [7,10).
        const int first = static_cast<int>(static_cast<std::int64_t>(i) * total / n);
        const int end = static_cast<int>(static_cast<std::int64_t>(i + 1) * total / n);
        return std::pair<int, int>{first, std::max(end, first + 1)};
    };
    const std::vector<std::uint8_t>& from = image.pixels();
    std::vector<std::uint8_t> to(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto [y0, y1] = span(y, height, h);
        for (int x = 0; x < width; ++x) {
            const auto [x0, x1] = span(x, width, w);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += from[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(sx)) * 4 + static_cast<std::size_t>(c)];
            const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            for (int c = 0; c < 4; ++c)
                to[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                   static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    const bool alpha = image.hasAlpha();
    image.initWithRGBA(width, height, std::move(to), alpha);
}

bool Screenshots::writeRunningScene(const std::string& path, std::string& error, int width) {
    engine::Image image;
    if (!engine::Screenshot::compose(image)) {
        error = "no running scene to take";
        return false;
    }
    // Must be decided before scaleDown, after which the image's width equals the target and the
    // test would fail.
    const bool scaled = width >= 1 && width < image.width();
    scaleDown(image, width);
    // A run that takes a picture every second must not slow down for it; a scaled picture is
    // small enough to be packed as tightly as the encoder can (it is kept, as in docs/).
    std::optional<std::string> png = scaled ? image.encodePNG(9) : image.encodePNGFast();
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
    // An absolute name ignores the folder; a relative one goes below it, so "shots" and "a/b.png"
    // give "shots/a/b.png".
    if (name.is_absolute() || folder.empty()) return file;
    return (std::filesystem::path(folder) / name).string();
}

bool Screenshots::take(const std::string& path) {
    std::string error;
    // width_ reaches only the built-in path; an installed writer gets no width.
    bool ok = writer_ ? writer_(path, error) : writeRunningScene(path, error, width_);
    if (ok)
        engine::trace::emit("screenshot", {{"path", path}, {"ok", true}});
    else
        engine::trace::emit("screenshot", {{"path", path}, {"ok", false}, {"reason", error}});
    return ok;
}

}  // namespace host
