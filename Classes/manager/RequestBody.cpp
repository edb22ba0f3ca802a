/*
 * Builds a request by appending to one string. The number writers narrow through their parameter
 * types and meet in integer, text encodes its value first, and both leave the separator and the
 * name to appendName.
 */
#include "manager/RequestBody.h"

RequestBody::RequestBody(std::string_view command) {
    body_.reserve(64 + command.size());
    body_.append("cmd=").append(command);
}

RequestBody RequestBody::fieldsOnly() {
    return RequestBody();
}

void RequestBody::appendName(std::string_view name) {
    // Testing for content lets one rule serve both kinds of body: after "cmd=" a field gets its
    // "&", while the first field of an empty body does not.
    if (!body_.empty()) body_.push_back('&');
    body_.append(name).push_back('=');
}

RequestBody& RequestBody::sl(std::string_view name, std::int32_t value) {
    return integer(name, value);
}

RequestBody& RequestBody::sl64(std::string_view name, std::int64_t value) {
    return integer(name, static_cast<long long>(value));
}

RequestBody& RequestBody::ss(std::string_view name, std::int16_t value) {
    return integer(name, value);
}

RequestBody& RequestBody::uc(std::string_view name, std::uint8_t value) {
    return integer(name, value);
}

RequestBody& RequestBody::integer(std::string_view name, long long value) {
    appendName(name);
    body_.append(std::to_string(value));
    return *this;
}

RequestBody& RequestBody::text(std::string_view name, std::string_view value, FormEncoding::Escape escape) {
    appendName(name);
    body_.append(FormEncoding::encodeText(value, escape));
    return *this;
}
