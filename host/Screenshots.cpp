#include "host/Screenshots.h"

#include "engine/Trace.h"

namespace host {

bool Screenshots::take(const std::string& path) {
    std::string error;
    bool ok = false;
    if (!writer_)
        error = "no screenshot writer available";
    else
        ok = writer_(path, error);
    if (ok)
        engine::trace::emit("screenshot", {{"file", path}, {"ok", true}});
    else
        engine::trace::emit("screenshot", {{"file", path}, {"ok", false}, {"reason", error}});
    return ok;
}

}  // namespace host
