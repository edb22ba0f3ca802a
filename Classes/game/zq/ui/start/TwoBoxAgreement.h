#pragma once
// The terms agreement of the social start layers: "ZQ/en/xml/ZQAgreementPopup.xml" on the first
// floor with two texts (groups 1000 and 2000, text 203 each, from the agreement file), a check
// box in each (button 105 toggles its tick 201), a button that opens each full text in the web
// view (106, the layer's community links), and the confirm button 107, whose item 1107 is
// enabled only while both ticks show. Confirming sends "setAgreementInfo" with the device id;
// whatever the server answers, the sign-in choice follows; a failed transfer shows the popup
// with "NetworkDisconnect" or "WebError" whose buttons bring the agreement back (109). The web
// view's close answers as 108 (the agreement again).
//
// A member of its layer: the layer's agreement handler passes every press of these popups to
// press(), and its reply method passes the answer to answer().
//
// Trace: "start_agreement" (texts), "start_agreement_checks" (first, second, confirm),
// "start_agreement_sent". GL thread only.

#include <string>
#include <vector>

#include "engine/Callback.h"
#include "network/CCAsyncHttp.h"

class AbsStartLayer;
class CCHttpData;

class TwoBoxAgreement {
 public:
    static constexpr const char* kPopup = "ZQ/en/xml/ZQAgreementPopup.xml";
    static constexpr int kFirstTextGroup = 1000;
    static constexpr int kSecondTextGroup = 2000;
    static constexpr int kText = 203;
    static constexpr int kCheckButton = 105;
    static constexpr int kCheckImage = 201;
    static constexpr int kFullTextButton = 106;
    static constexpr int kConfirmButton = 107;
    static constexpr int kWebClose = 108;
    static constexpr int kAgain = 109;

    // The community links of the two full texts.
    struct Links {
        int first = 0;
        int second = 0;
    };

    // handler is the layer's agreement handler, reply its method for the "setAgreementInfo" answer.
    TwoBoxAgreement(AbsStartLayer& layer, Links links, engine::MenuCallback handler, SEL_HttpReply reply);
    TwoBoxAgreement(const TwoBoxAgreement&) = delete;
    TwoBoxAgreement& operator=(const TwoBoxAgreement&) = delete;

    // Loads the texts (AgreementTexts::load).
    bool load();
    // Opens the popup (loading the texts first when none are loaded).
    void show();
    // One press of the agreement's popups.
    void press(engine::Ref* sender);
    // The "setAgreementInfo" answer: true when the sign-in choice is to follow; false when the
    // answer was not awaited or a transfer failure's popup is open.
    bool answer(CCHttpData* reply);

    const std::vector<std::string>& texts() const { return texts_; }

    // The judgement every start layer's agreement answer gets: only a failed transfer stops the
    // agreement (the standard popup on layer with "NetworkDisconnect" or "WebError", whose buttons
    // reach handler as retryId, and false); whatever the server answered, true: the sign-in
    // follows.
    static bool judgeAnswer(AbsStartLayer& layer, CCHttpData* reply, const engine::MenuCallback& handler,
                            int retryId);

 private:
    bool checked(int group) const;
    void updateConfirmButton();

    AbsStartLayer& layer_;
    Links links_;
    engine::MenuCallback handler_;
    SEL_HttpReply reply_;
    std::vector<std::string> texts_;
    bool awaited_ = false;
};
