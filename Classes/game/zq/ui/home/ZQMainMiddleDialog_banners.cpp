// The home screen's strip of banners: the small picture of each banner in turn, fetched once a
// sign-in and kept as "ZQ/<last segment>", the big picture on a tap (or once, for a banner that
// asks for it), the swipe between banners and the link or event entry of the big picture.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;

namespace {

// The same popup layout serves both fetches: the small picture only shows its shade and loading
// mark, the big one is put into it.
constexpr const char* kBannerPopup = "ZQDefualtBannerPopup.xml";
constexpr int kPanel = 1000;
constexpr int kSmallBanner = 202;
// The same number as kSmallBanner under another parent: the small banner is a child of the
// screen's panel(), the big one of the popup's panel 1000.
constexpr int kBigBanner = 202;
constexpr int kBigClose = 105;
// The slide of a banner coming in, and the loading mark of the banner popup.
constexpr int kSlideFrames = 10;
// Ten frames of 0.02 s make 0.2 s, the length of the move in kSlideSeconds; change the three
// together.
constexpr float kSlideFrameSeconds = 0.02f;
constexpr float kSlideSeconds = 0.2f;
constexpr int kLoadingFrames = 7;
constexpr float kLoadingSeconds = 1.5f;
// A touch that moves more than this across is a swipe, not a tap.
constexpr int kSwipe = 100;

// Given to setData with each picture and handed back as the id of targerSpriteCallback, which
// tells the touched pictures apart by it.
enum TargetId { kSmallTarget = 0, kBigTarget = 1, kLeaderTarget = 2 };

LayoutManager& layouts() {
    return *LayoutManager::getLayoutManager();
}

// The settings key of a banner's "already seen" flag, e.g. "Banner_12" for number 12.
// showsBigOnFetch reads it and initWithDownloadedBigBannerFile writes it, so both must build it
// here.
std::string seenKey(int uniqueNumber) {
    return SafeFormat::format("Banner_%d", uniqueNumber);
}

// Whether the big picture opens by itself once the small one is fetched.
bool showsBigOnFetch(const _ST_BANNER& banner) {
    // Any other type opens its big picture on a tap only. Of these two, only type 1 gets its flag
    // stored, so type 2 opens again after every fetch of its small picture.
    if (banner.bigImageShowType != 1 && banner.bigImageShowType != 2) return false;
    return !engine::UserDefault::instance().getBool(seenKey(banner.uniqueNumber));
}

// The wait before the next banner: its own seconds, at least one (a banner without seconds
// would otherwise change every frame).
float secondsOf(const _ST_BANNER& banner) {
    return static_cast<float>(std::max(1, banner.showSeconds));
}

// Stores a fetched banner picture under name: null when written, else why not. Only a body long
// enough for its signature that decodes as a PNG or JPEG is written, atomically.
const char* storePicture(const CCHttpData* reply, const std::string& name) {
    // The failed and empty cases go first, since the later checks look into the body. The reasons
    // are string literals, so the returned pointer stays valid for the trace.
    if (PictureDownload::failed(reply) || !reply || reply->size() <= 0) return "download failed";
    if (name.empty()) return "no plain file name";
    if (!PictureDownload::isPicture(reply, false)) return "not a picture";
    if (!PictureDownload::store(reply, name)) return "not written";
    return nullptr;
}

}  // namespace

// Shows the banner at m_nBannerIndex from the stored picture if it can, else fetches it. The
// stored path and the refused path schedule the next turn here; after a fetch
// initWithDownloadedSmallBannerFile does it, so the strip waits for the answer.
void ZQMainMiddleDialog::showBanner(bool firstOfChain) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    const std::vector<_ST_BANNER> banners = game->getZQUserCommonData()->GetVectorMainBanner();
    if (banners.empty()) {
        m_nBannerCount = 0;
        return;
    }
    // Wraps the index both ways. With three banners, -1 gives (-1 + 3) % 3 = 2, the last one, and
    // 3 gives 0. The size is added because % keeps the sign of a negative index.
    m_nBannerIndex = ((m_nBannerIndex % static_cast<int>(banners.size())) + static_cast<int>(banners.size())) %
                     static_cast<int>(banners.size());
    // A copy: the reply handlers and touches that follow work on this banner, even if the
    // profile's list changes meanwhile.
    m_stBanner = banners[static_cast<std::size_t>(m_nBannerIndex)];
    const std::string name = bannerFileName(m_stBanner.smallImageURL);
    if (name.empty()) {
        // A name that is no plain file name is never fetched: the placeholder stays.
        PictureDownload::refused(m_stBanner.smallImageURL, "no plain file name");
        if (m_nBannerCount > 1) scheduleBannerChange(secondsOf(m_stBanner));
        return;
    }
    // Both must hold: displayValue is set once the picture was fetched, so a file left from an
    // earlier sign-in is fetched anew, and a file that has gone missing is fetched again.
    if (m_stBanner.displayValue != 0 && PictureDownload::cached(name)) {
        showStoredBanner(name);
        if (m_nBannerCount > 1) scheduleBannerChange(secondsOf(m_stBanner));
        return;
    }
    if (PopupDialog* popup = layouts().createPriorityPopupDialog(
            layouts().getRootDialog(), engine::MenuCallback(this, &ZQMainMiddleDialog::menuPriorityPopupCallback),
            kBannerPopup, PRIORITY_1STFLOOR))
        showBannerLoading(popup, firstOfChain);
    PictureDownload::request(m_stBanner.smallImageURL, this,
                             [this](CCHttpData* reply) { initWithDownloadedSmallBannerFile(reply); });
}

// Needs the picture already stored under name. setData comes with every new picture so that
// touches on it reach targerSpriteCallback as kSmallTarget.
void ZQMainMiddleDialog::showStoredBanner(const std::string& name) {
    engine::trace::emit("home_banner", {{"index", m_nBannerIndex}, {"id", m_stBanner.uniqueNumber}, {"path", name}});
    auto* banner = child<TargetingSprite>(panel(), kSmallBanner);
    if (!banner) return;
    banner->initWithFile(name);
    banner->setData(kSmallTarget, name, this, &ZQMainMiddleDialog::targerSpriteCallback);
    if (m_nBannerCount > 1) slideBanner(banner);
}

// Runs for strips of two or more. m_nBannerDirection tells the side: above 0 is a swipe back and
// comes from the left, 0 or below comes from the right.
void ZQMainMiddleDialog::slideBanner(BaseSprite* banner) {
    engine::Texture* texture = banner->texture();
    if (!texture) return;
    // The banner comes in from half its width aside (from the left after a swipe back) and
    // settles in its place, then stays its seconds.
    const engine::Vec2 place = banner->getElementPosition();
    // For a banner 600 wide the slide starts 300 beside its place. The place is the layout's, not
    // the current position, so a slide cut short does not shift the next one.
    const float half = banner->contentSize().width / 2;
    // A move still running from the banner before would pull against the new one.
    banner->stopAllActions();
    banner->setPosition(engine::Vec2(place.x + (m_nBannerDirection > 0 ? -half : half), place.y));
    // Used up by this slide: the next turn by timer goes forward again.
    m_nBannerDirection = 0;
    std::vector<engine::Ref*> frames;
    for (int i = 0; i < kSlideFrames; ++i)
        frames.push_back(engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2(), texture->contentSize())));
    // The move and the frames run side by side. The delay merely keeps the action alive for the
    // banner's seconds; the turn itself comes from scheduleBannerChange.
    banner->runAction(engine::Spawn::create(
        {engine::MoveTo::create(kSlideSeconds, place),
         engine::Sequence::create({engine::Animate::create(engine::Animation::create(frames, kSlideFrameSeconds)),
                                   engine::DelayTime::create(secondsOf(m_stBanner))})}));
}

void ZQMainMiddleDialog::showBannerLoading(PopupDialog* popup, bool firstOfChain) {
    engine::Node* group = child<engine::Node>(popup, kPanel);
    if (auto* shade = child<engine::Sprite>(group, 200)) {
        const engine::Size window = engine::Director::instance().winSize();
        const engine::Size size = shade->contentSize();
        // Guards the divisions below. A shade 640 wide in a window of 1280 is scaled by 2.
        if (size.width > 0 && size.height > 0) {
            shade->setScaleX(window.width / size.width);
            shade->setScaleY(window.height / size.height);
        }
        // The shade darkens the screen for the first banner of the chain and for a big picture;
        // when the strip turns by itself it stays invisible.
        shade->setOpacity(firstOfChain ? 120 : 0);
    }
    if (auto* loading = child<UnitSprite>(group, 201)) {
        const std::string frames = layout::text(loading->getElement(), "srcArray");
        if (!frames.empty())
            loading->initWithFile(frames, kLoadingFrames, kLoadingSeconds, kAnimationLoop, 1, 0);
    }
}

// Ends the fetch begun by showBanner. The loading popup is closed before the answer is judged, so
// a failed fetch does not leave it over the screen.
void ZQMainMiddleDialog::initWithDownloadedSmallBannerFile(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    layouts().removePriorityPopupDialog(layouts().getRootDialog(), PRIORITY_1STFLOOR);
    const std::string url = PictureDownload::replyUrl(reply);
    // The name is derived from the answer's own URL, by the same rule showBanner uses to look the
    // file up later.
    const std::string name = bannerFileName(url);
    const char* refusal = storePicture(reply, name);
    if (refusal) {
        // The banner keeps its placeholder and the strip goes on turning.
        PictureDownload::refused(url, refusal);
        if (m_nBannerCount > 1) scheduleBannerChange(secondsOf(m_stBanner));
        return;
    }
    showStoredBanner(name);
    if (ZQUserGameData* game = screenkit::gameData()) {
        ZQUserCommonData& profile = *game->getZQUserCommonData();
        // A copy is changed and handed back with SetVectorMainBanner; without that the mark would
        // be lost and the picture fetched again at every turn.
        std::vector<_ST_BANNER> banners = profile.GetVectorMainBanner();
        for (_ST_BANNER& banner : banners)
            if (banner.uniqueNumber == m_stBanner.uniqueNumber) banner.displayValue = 1;
        profile.SetVectorMainBanner(banners);
    }
    // m_stBanner is a copy of its own, so it needs the mark as well.
    m_stBanner.displayValue = 1;
    m_nBannerDirection = 0;
    if (showsBigOnFetch(m_stBanner)) {
        // No turn is scheduled on this path; the strip rests while the big picture is fetched and
        // shown.
        openBigBanner();
    } else if (m_nBannerCount > 1) {
        scheduleBannerChange(secondsOf(m_stBanner));
    }
}

// Reached by a tap or by showsBigOnFetch. It asks for the picture without looking for a stored one
// first, and the strip goes on at once if the name is refused.
void ZQMainMiddleDialog::openBigBanner() {
    const std::string url = m_stBanner.bigImageURL;
    if (bannerFileName(url).empty()) {
        PictureDownload::refused(url, "no plain file name");
        if (m_nBannerCount >= 2) restartBannerChange();
        return;
    }
    if (PopupDialog* popup = layouts().createPriorityPopupDialog(
            layouts().getRootDialog(), engine::MenuCallback(this, &ZQMainMiddleDialog::menuPriorityPopupCallback),
            kBannerPopup, PRIORITY_1STFLOOR))
        showBannerLoading(popup, true);
    PictureDownload::request(url, this, [this](CCHttpData* reply) { initWithDownloadedBigBannerFile(reply); });
}

void ZQMainMiddleDialog::initWithDownloadedBigBannerFile(CCHttpData* reply) {
    if (!isCurrentScreen()) return;
    DefaultDialog* root = layouts().getRootDialog();
    const std::string url = PictureDownload::replyUrl(reply);
    const std::string name = bannerFileName(url);
    const char* refusal = storePicture(reply, name);
    PopupDialog* popup = layouts().getPriorityPopupDialog(PRIORITY_1STFLOOR);
    // The popup can be gone by the time the picture arrives. The picture is stored by then, but
    // there is nothing to show it in, so the strip simply goes on.
    if (refusal || !popup) {
        if (refusal) PictureDownload::refused(url, refusal);
        layouts().removePriorityPopupDialog(root, PRIORITY_1STFLOOR);
        if (m_nBannerCount >= 2) restartBannerChange();
        return;
    }
    if (auto* picture = child<TargetingSprite>(child<engine::Node>(popup, kPanel), kBigBanner)) {
        picture->initWithFile(name);
        picture->setData(kBigTarget, name, this, &ZQMainMiddleDialog::targerSpriteCallback);
    }
    // The close button and the end of the loading mark come only now, with the picture in place.
    if (engine::Node* close = popup->childByTag(kBigClose)) close->setVisible(true);
    if (auto* loading = child<UnitSprite>(child<engine::Node>(popup, kPanel), 201)) {
        loading->stopAllActions();
        loading->setVisible(false);
    }
    engine::trace::emit("home_big_banner", {{"id", m_stBanner.uniqueNumber}, {"path", name}});
    // Written when the picture is really shown, not when it is asked for, so a failed fetch does
    // not use up the single showing. A tap on the small banner counts as well.
    if (m_stBanner.bigImageShowType == 1) {
        engine::UserDefault& settings = engine::UserDefault::instance();
        settings.setBool(seenKey(m_stBanner.uniqueNumber), true);
        (void)settings.flush();
    }
}

// Dropping the pending timer first keeps it to one: two would turn the strip twice.
void ZQMainMiddleDialog::scheduleBannerChange(float delay) {
    unschedule(&ZQMainMiddleDialog::schedule_SmallBannerChange);
    scheduleOnce(&ZQMainMiddleDialog::schedule_SmallBannerChange, delay);
}

void ZQMainMiddleDialog::stopBannerChange() {
    unschedule(&ZQMainMiddleDialog::schedule_SmallBannerChange);
}

void ZQMainMiddleDialog::restartBannerChange() {
    scheduleBannerChange(0);
}

void ZQMainMiddleDialog::schedule_SmallBannerChange(float) {
    stopBannerChange();
    // Under an open popup the strip does not turn; it tries again after the same banner's seconds,
    // with index and direction untouched.
    if (layouts().getTopPopupDialog()) {
        scheduleBannerChange(secondsOf(m_stBanner));
        return;
    }
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    const std::vector<_ST_BANNER> banners = game->getZQUserCommonData()->GetVectorMainBanner();
    // A list emptied meanwhile: nothing to turn to.
    m_nBannerCount = static_cast<int>(banners.size());
    if (banners.empty()) return;
    // The index may leave the list here, from 0 to -1 or from 2 to 3 of three; showBanner wraps
    // it.
    m_nBannerIndex += m_nBannerDirection > 0 ? -1 : 1;
    showBanner(false);
}

bool ZQMainMiddleDialog::targerSpriteCallback(int event, int id, float x, float) {
    if (event == 3 && id == kLeaderTarget) ShowMyLeaderCard();
    // Between touch and release m_nBannerDirection holds the x of the touch, not a direction; the
    // release below turns it into 1, -1 or 0.
    if (event == 1 && id == kSmallTarget) m_nBannerDirection = static_cast<int>(x);
    if (event == 2 && id == kSmallTarget) {
        if (m_nBannerCount < 2) {
            openBigBanner();
        } else {
            // Touched at 300 and released at 420 gives 120, a swipe back; released at 180 gives
            // -120, a swipe on; released at 350 gives 50, a tap.
            const int dx = static_cast<int>(x) - m_nBannerDirection;
            // A swipe schedules its own turn at once, and after a tap the strip must keep still,
            // since the big picture's handlers read m_stBanner.
            stopBannerChange();
            if (dx > kSwipe) {
                m_nBannerDirection = 1;
                restartBannerChange();
            } else if (dx < -kSwipe) {
                m_nBannerDirection = -1;
                restartBannerChange();
            } else {
                m_nBannerDirection = 0;
                openBigBanner();
            }
        }
    }
    if (event == 2 && id == kBigTarget) {
        DefaultDialog* root = layouts().getRootDialog();
        // The popup goes first because the web page opens on the same floor.
        layouts().removePriorityPopupDialog(root, PRIORITY_1STFLOOR);
        // A text of five characters or fewer counts as no link; the tap then just closes the
        // picture and the strip goes on.
        if (m_stBanner.openURL.size() > 5) {
            if (m_stBanner.bannerType == 1) {
                layouts().createWebviewPopupDialog(root, engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback),
                                                   m_stBanner.openURL, true, PRIORITY_1STFLOOR);
            } else if (m_stBanner.bannerType == 2) {
                // Type 2 asks the server first; res_event_bannerparticipate opens the page once
                // the entry is answered.
                screenkit::ReplyLadder::openWaitingPopup(root);
                ZQUserGameData* game = screenkit::gameData();
                if (game) {
                    const ZQUserCommonData& profile = *game->getZQUserCommonData();
                    NetworkManager::getNetworkManager()->req_event_bannerparticipate(
                        this, httpreply_selector(ZQMainMiddleDialog::res_event_bannerparticipate),
                        profile.GetPlayerUniqueNumber(), static_cast<unsigned char>(m_stBanner.eventType),
                        profile.GetSecurityKey());
                }
            }
        } else if (m_nBannerCount >= 2) {
            restartBannerChange();
        }
    }
    return event == 1 || event == 3;
}
