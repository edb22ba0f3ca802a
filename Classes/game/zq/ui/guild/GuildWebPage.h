#pragma once
// The guild's web page as the guild home opens it: the address the server gave ("GuildBoardURL")
// followed by the query "?slPlayerUniqueNumber=%d&slGuildUniqueNumber=%d&ssSecurityKey=%d". The
// query carries the session's key, so the page is opened only over https at a host the setting
// "guild_page_hosts" (comma-separated) lists; any other address (http, another host, an address
// that already has a query or fragment, credentials) is not opened. The address is never traced.

#include <optional>
#include <string>
#include <string_view>

namespace guildwebpage {

// The page to open, or none when base is refused.
std::optional<std::string> address(std::string_view base, int player, int guild, int securityKey,
                                   std::string_view allowedHosts);

}  // namespace guildwebpage
