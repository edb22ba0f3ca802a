#include "manager/NetworkManager.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "manager/RequestBody.h"
#include "manager/RequestDataSource.h"
#include "network/ServerAddress.h"
#include "platform/BuildSettings.h"

namespace {

// The file name the assertion lines of the network manager carry.
constexpr const char* kAssertFile = "jni/../../Classes/manager/NetworkManager";
constexpr const char* kPatchListScript = "patchlist.php";
constexpr int kConnectTimeoutSeconds = 10;
constexpr int kLowSpeedSeconds = 15;

}  // namespace

NetworkManager* NetworkManager::getNetworkManager() {
    // Never released: requests may be built until the process ends.
    static NetworkManager* instance = new NetworkManager();
    return instance;
}

NetworkManager::NetworkManager()
    : m_strBaseURL(BuildSettings::instance().developmentBaseURL()),
      m_strPatchListURL(m_strBaseURL + kPatchListScript),
      m_strUpdateURL(BuildSettings::instance().updateURL()),
      m_pDataSource(std::make_shared<FixedRequestDataSource>()) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::setURL(const char* first, const char* base, const char* patchList, const char* update) {
    if (!first || !base || !patchList || !update) {
        engine::Log::assertion(kAssertFile, "setURL", 615);
        return;
    }
    // The transport keeps the caller's low-speed time only for the configured base URL.
    CCAsyncHttp::setOriginalGameServerURL(base);
    m_strBaseURL = base;
    m_strPatchListURL = patchList;
    m_strUpdateURL = update;
}

void NetworkManager::setGameURL(const char* url) {
    if (!url) {
        engine::Log::assertion(kAssertFile, "setGameURL", 626);
        return;
    }
    setGameURL(std::string(url));
}

void NetworkManager::setGameURL(const std::string& url) {
    // The redirect comes from a server reply: an address that is not https (or loopback http in
    // development) is refused and the game keeps talking to the server it has.
    if (!ServerAddress::isUsableServerAddress(url)) {
        engine::trace::emit("server_address_refused", {{"use", "game_server"}, {"url", url}});
        return;
    }
    m_strBaseURL = url;
    m_strPatchListURL = m_strBaseURL + kPatchListScript;
}

void NetworkManager::setDataSource(std::shared_ptr<RequestDataSource> source) {
    m_pDataSource = source ? std::move(source) : std::make_shared<FixedRequestDataSource>();
}

int NetworkManager::vekStringReplace(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return 0;
    int count = 0;
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
        ++count;
    }
    return count;
}

void NetworkManager::post(const char* script, const RequestBody& body, engine::Ref* target,
                          SEL_HttpReply selector) {
    postTo(m_strBaseURL + script, body, target, selector);
}

void NetworkManager::postSecret(const char* script, const RequestBody& body, engine::Ref* target,
                                SEL_HttpReply selector) {
    postTo(m_strBaseURL + script, body, target, selector, CCAsyncHttp::Confidentiality::TlsOnly);
}

void NetworkManager::postTo(const std::string& url, const RequestBody& body, engine::Ref* target,
                            SEL_HttpReply selector, CCAsyncHttp::Confidentiality confidentiality) {
    CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(url, body.str(), target, selector, kConnectTimeoutSeconds,
                                                 kLowSpeedSeconds, CCAsyncHttp::ReplyKind::GameReply,
                                                 confidentiality);
}

void NetworkManager::appendMaterialParams(RequestBody& body,
                                          const std::array<std::array<long long, 5>, 4>& materials) {
    // A negative entry is an empty material slot; the numbers keep each entry's place.
    for (std::size_t list = 0; list < materials.size(); ++list) {
        for (std::size_t entry = 0; entry < materials[list].size(); ++entry) {
            const long long value = materials[list][entry];
            if (value < 0) continue;
            body.sl64("sl64MaterialParam" + std::to_string(list * 5 + entry + 1), value);
        }
    }
}
