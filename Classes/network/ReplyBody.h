#pragma once
// How a reply method reads the body of a reply. Only a completed transfer (result 0) has a body
// that is the server's answer; any other result (cut short, timed out, refused, past the body
// cap) leaves whatever bytes arrived, and a body cut short can still parse as JSON ('{"ok":1}'
// of a longer answer). Every reader of reply bodies, the shared reply check first, goes through
// these, so such bytes are never read as an answer.
// GL thread (reply methods), like the replies themselves.

#include <json/value.h>

#include <optional>

class CCHttpData;

struct ReplyBody {
    // True when reply is given and its transfer completed. An HTTP error page is a completed
    // transfer: the page is the body.
    static bool completed(const CCHttpData* reply);

    // The body as a JSON object (JsonRead::parseObject) when the transfer completed; nullopt for
    // a null reply, a failed transfer, or a body that is no readable object.
    static std::optional<Json::Value> jsonObject(const CCHttpData* reply);
};
