#pragma once
// The one set of rules for files fetched from the download server (card art, faces, pictures by
// URL, localised name pictures and archives), shared by the picture widgets and the card table:
//   - a download is one GET through the transport, relayed to a handler that holds its owner
//     weakly: an owner gone before the reply gets no call (the reply is dropped and traced);
//   - cache names come from outside (request URLs, tables, callers) and pass the safe path join:
//     a name by the URL's last segment must be a plain file name, a "ZQ/<rest>" name a plain
//     relative path, an archive path a plain relative path;
//   - a body is a picture only when it is long enough for its signature (PNG 8 bytes, JPEG 10)
//     or its name says so, and it decodes; nothing else is written;
//   - files are written atomically (a half-written download never counts as present).
// Downloads asked, saved, refused and dropped show in the trace as "picture_download_asked",
// "picture_download_saved", "picture_download_refused" (with the reason) and
// "picture_download_dropped". GL thread.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Ref.h"

class CCHttpData;

namespace PictureDownload {

constexpr int kConnectTimeout = 10;
constexpr int kLowSpeedTime = 15;

// Queues a GET of url whose reply goes to handler while owner lives (owner null: always). The
// owner is held weakly and kept alive while the handler runs.
void request(const std::string& url, engine::Ref* owner, std::function<void(CCHttpData*)> handler);

// True for a missing reply or a transport error.
bool failed(const CCHttpData* data);
// The reply's request URL, or empty.
std::string replyUrl(const CCHttpData* data);
// True when path (relative to the writable folder) names an existing file.
bool cached(const std::string& path);

// folder + the URL's last segment, or empty when that segment is no plain file name.
std::string cacheNameByLastSegment(const std::string& url, const std::string& folder);
// "ZQ/<rest>" from the first "/ZQ/" of a URL when <rest> is a plain relative path; else empty.
std::string cacheNameFromZQ(const std::string& url);

// The picture kinds a body can be.
enum class PictureKind { None, Png, Jpeg };
// By signature: PNG when bytes 1 to 3 read "PNG" (at least 8 bytes), JPEG when bytes 6 to 9
// read "JFIF" (or "Exif" when allowed; at least 10 bytes); otherwise by nameHint containing
// ".png" or ".jpg". None when neither says.
PictureKind sniff(std::string_view body, bool allowExif, std::string_view nameHint = {});
// A body is a picture when sniff names a kind and it decodes.
bool isPicture(const CCHttpData* data, bool allowExif, std::string_view nameHint = {});

// Writes the reply body atomically at name below the writable folder; traces it when written.
bool store(const CCHttpData* data, const std::string& name);
// Traces a refused download.
void refused(const std::string& url, const char* reason);

}  // namespace PictureDownload
