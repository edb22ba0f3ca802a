#include "manager/RequestDataSource.h"

std::string FixedRequestDataSource::getCharValue(const std::string& key) const {
    auto it = store.find(key);
    return it == store.end() ? std::string() : it->second;
}
