#pragma once
// The community links (localised "CommunityURL.xml", rows the children of "CommunityURL"): link
// id ("ID") → address ("CommunityURL"); the first row of an id wins. The addresses are handed to
// the platform's link opener, which takes only web addresses. GL thread only.

#include <map>
#include <string>

class ZQCommunityURLData {
 public:
    ZQCommunityURLData();
    virtual ~ZQCommunityURLData();

    // Empties the map and reads the file (an unreadable file leaves it empty).
    void initXmlData();
    // The address of the link; the empty text for an id not in the map.
    std::string getURLbyKey(int id) const;

 private:
    std::map<int, std::string> m_mapURL;
};
