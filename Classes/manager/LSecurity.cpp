#include "manager/LSecurity.h"

#include <string>

#include "platform/BuildSettings.h"

namespace LPraline {

int LSecurity::LSecuirty_EncryptDecrypt(unsigned char* buffer, std::size_t length, const char* key) {
    if (!buffer || length == 0) return 0;
    const std::string keyText = key ? std::string(key) : BuildSettings::instance().proofKey();
    // An empty key would make the key index a division by zero.
    if (keyText.empty()) return 0;
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] ^= static_cast<unsigned char>(keyText[i % keyText.size()]);
    return 1;
}

}  // namespace LPraline
