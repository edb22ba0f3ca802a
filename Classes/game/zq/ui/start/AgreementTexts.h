#pragma once
// The terms agreement's texts, the localised file "ZQ/<locale>/data/ZQ_Agreement.xml" of
// writable storage: root element "Agreement", whose first child element "text" and every
// following sibling element each give one text in attribute "value" (absent: empty), in document
// order. Every start layer that asks for the agreement reads it here. GL thread only.

#include <string>
#include <vector>

namespace AgreementTexts {

constexpr const char* kFile = "ZQ/%s/data/ZQ_Agreement.xml";

// The texts into texts (emptied first). A missing file shows the message box with its path and
// "can not get file data"; it and a file that does not parse give false and no texts.
bool load(std::vector<std::string>& texts);

}  // namespace AgreementTexts
