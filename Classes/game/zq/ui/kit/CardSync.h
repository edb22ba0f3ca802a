#pragma once
// The reload of the player's cards after a reply has said they are out of date (code 5000): the
// "syncgamedata" request, its answer read into the owned cards, then the caller's rebuild. One
// reload at a time; a second ask while one is out waits for the same answer. GL thread only.

#include <functional>
#include <vector>

#include "engine/Ref.h"

class CCHttpData;

namespace screenkit {

class CardSync : public engine::Ref {
 public:
    // Sends the request (unless one is out) and calls done once the cards are loaded; done is not
    // called when the answer is a failure (the ladder has shown it).
    static void send(std::function<void()> done);

    // The reply method.
    void res_syncgamedata(CCHttpData* reply);

 private:
    CardSync() = default;
    static CardSync* shared();

    std::vector<std::function<void()>> waiting_;
};

}  // namespace screenkit
