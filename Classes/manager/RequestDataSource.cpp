/*
 * Answers lookups in hand-filled maps, using find so that a missing key gives empty text and adds
 * no entry.
 */
#include "manager/RequestDataSource.h"

std::string FixedRequestDataSource::getCharValue(const std::string& key) const {
    auto it = store.find(key);
    return it == store.end() ? std::string() : it->second;
}

std::string FixedRequestDataSource::getMaterialCardName(int slMaterialXmlUnique) const {
    auto it = materialCardNames.find(slMaterialXmlUnique);
    return it == materialCardNames.end() ? std::string() : it->second;
}
