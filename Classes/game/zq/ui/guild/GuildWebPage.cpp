/*
 * Decides whether the guild page may be opened and builds its full address. The base must parse,
 * use https, bring no query or fragment and name a listed host; only then are the player, guild
 * and key appended. A single failed check yields no address, so the key is not put into a refused
 * one.
 */
#include "game/zq/ui/guild/GuildWebPage.h"

#include <cctype>

#include "network/ServerAddress.h"
#include "platform/SafeFormat.h"

namespace guildwebpage {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool listed(std::string_view host, std::string_view hosts) {
    while (!hosts.empty()) {
        const std::size_t comma = hosts.find(',');
        const std::string_view entry = trimmed(hosts.substr(0, comma));
        // Equal lengths are required first, so an entry matches the whole host and not a part of
        // it, and host[i] stays in range below.
        if (!entry.empty() && entry.size() == host.size()) {
            bool same = true;
            for (std::size_t i = 0; i < entry.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(entry[i])) == static_cast<unsigned char>(host[i]);
            if (same) return true;
        }
        // The last entry has no comma. Without this stop, npos + 1 would wrap to 0, nothing would
        // be removed and the loop would not end.
        if (comma == std::string_view::npos) break;
        hosts.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::optional<std::string> address(std::string_view base, int player, int guild, int securityKey,
                                   std::string_view allowedHosts) {
    ServerAddress::Parts parts;
    if (!ServerAddress::parse(base, &parts) || parts.scheme != "https") return std::nullopt;
    // The query is ours to add; an address bringing its own could hide or repeat fields.
    if (base.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    if (!listed(parts.host, allowedHosts)) return std::nullopt;
    return std::string(base) + SafeFormat::format("?slPlayerUniqueNumber=%d&slGuildUniqueNumber=%d&ssSecurityKey=%d",
                                                  player, guild, securityKey);
}

}  // namespace guildwebpage
