/*
 * Ties reading a body to the transfer's result: jsonObject asks completed first, which also rules
 * out a null reply before its bytes are touched.
 */
#include "network/ReplyBody.h"

#include <string_view>

#include "network/CCHttpData.h"
#include "platform/JsonRead.h"

bool ReplyBody::completed(const CCHttpData* reply) {
    return reply && reply->getResult() == 0;
}

std::optional<Json::Value> ReplyBody::jsonObject(const CCHttpData* reply) {
    if (!completed(reply)) return std::nullopt;
    return JsonRead::parseObject(std::string_view(reply->bytes(), static_cast<std::size_t>(reply->size())));
}
