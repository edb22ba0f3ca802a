#include "platform/StaticObjects.h"

#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "platform/BuildSettings.h"
#include "platform/CCPackFileSystem.h"

void createStaticObjects() {
    BuildSettings::instance();
    NetworkManager::getNetworkManager();
    SoundManager::getSoundManager();
    StringManager::getStringManager();
    CCPackFileSystem::getPackageManager();
    // The global reply receiver schedules its clean-up on the engine's scheduler, so it is built
    // on first use.
}
