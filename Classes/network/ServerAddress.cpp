/*
 * Judges a URL by taking it apart. parse checks characters, scheme, authority, host and port in
 * that order and gives up at the first failure. isUsableServerAddress then decides on the scheme
 * and host it filled in, while isWebLink needs only its verdict.
 */
#include "network/ServerAddress.h"

#include <cctype>
#include <charconv>

#include "platform/BuildSettings.h"

namespace ServerAddress {

namespace {

// tolower is undefined for negative values other than EOF, hence the cast to unsigned char first.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a text of at most 5 digits (callers check that first, so it always fits).
int smallNumber(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// One dotted-quad octet: 1 to 3 digits, at most 255.
bool octet(std::string_view s) {
    if (s.empty() || s.size() > 3 || !allDigits(s)) return false;
    return smallNumber(s) <= 255;
}

}  // namespace

bool parse(std::string_view url, Parts* out) {
    // Runs over the whole URL, path and query included, so a blank anywhere refuses it.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
    std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = url.substr(colon + 3);
    // With none of "/?#" present find_first_of gives npos, and substr then takes all of rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;

    std::string_view host = authority;
    std::string_view port;
    // An IPv6 literal holds colons of its own, so the port is looked for only behind "]":
    // "[::1]:8080" gives host "[::1]" and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
            if (port.empty()) return false;
        }
    } else if (std::size_t c = authority.rfind(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
        // A colon with nothing after it is refused, not read as an absent port.
        if (port.empty()) return false;
    }
    if (host.empty() || host == "[]") return false;
    int portNumber = 0;
    if (!port.empty()) {
        if (port.size() > 5 || !allDigits(port)) return false;
        portNumber = smallNumber(port);
        // A written port 0 is refused, so 0 in Parts can only mean that the URL named none.
        if (portNumber < 1 || portNumber > 65535) return false;
    }
    // Filled in only after every check has passed; on false the caller's Parts is unchanged.
    if (out) {
        out->scheme = scheme;
        out->host = lower(host);
        out->port = portNumber;
    }
    return true;
}

bool isLoopbackHost(std::string_view host) {
    std::string h = lower(host);
    if (h == "localhost" || h == "[::1]") return true;
    if (h.compare(0, 4, "127.") != 0) return false;
    // Exactly four octets: "127.0.0.1.evil.example" is not loopback.
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = h.find('.', start);
        // At the last octet dot is npos; dot - start is then still huge and substr cuts it to the
        // end. "127.1" passes octet twice but fails the count of four.
        if (!octet(std::string_view(h).substr(start, dot - start))) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool isUsableServerAddress(std::string_view url) {
    Parts parts;
    if (!parse(url, &parts)) return false;
    if (parts.scheme == "https") return true;
    // The build setting is asked first; while it is 0, plain http is refused for every host.
    return BuildSettings::instance().integer(BuildSettings::kAllowLoopbackHttp) != 0 && isLoopbackHost(parts.host);
}

bool isWebLink(std::string_view url) { return parse(url, nullptr); }

}  // namespace ServerAddress
