// The card information popup: opening with art still to download, the slide gestures, closing
// and the layout manager's handlers.

#include <string>
#include <vector>

#include "CardDisplayFixture.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/ZQPoupupCardInfo.h"

namespace card_test {
namespace {

// Drives a card popup through openings, slides and closings, and checks which event numbers it
// reports, which side it shows and what it leaves in the trace. SetUp puts the layout and two
// pictures on disk first; open builds the popup from that layout and binds its reports to a
// Screen, and openCharacter fills it and runs frames. slide then plays one gesture through the
// popup's touch callback. Screen's list grows over all gestures of a test, so a test that compares
// a whole sequence clears it first or makes one gesture only.
const char* kPopupLayout = R"(<ROOT><ZQPoupupCardInfo tag="CARDPOPUPDLG1" src="ZQ/Image/zeropoint.png" x="320" y="480">
  <UnitSprite tag="ZQCardInfo_front" src="ZQ/Image/dot.png" x="0" y="40"/>
  <UnitSprite tag="ZQCardInfo_back" src="ZQ/Image/dot.png" x="0" y="40"/>
  <DefaultDialog tag="ZQCardInfo_Slide1" src="ZQ/Image/dot.png" x="0" y="-400">
    <UnitSprite tag="SPRITE_1" src="ZQ/Image/dot.png" x="0" y="0"/>
  </DefaultDialog>
  <BaseButton tag="BUTTON_CLOSE" src="ZQ/Image/dot.png" x="260" y="420"/>
</ZQPoupupCardInfo></ROOT>)";

// Records the popup's reports.
class Screen : public engine::Ref {
 public:
    static Screen* make() {
        auto* screen = new Screen;
        screen->autorelease();
        return screen;
    }
    // Only the event number is kept; the id and the position are dropped, and the answer is true
    // whatever the event.
    bool onTouch(int event, int, float, float) {
        events.push_back(event);
        return true;
    }
    std::vector<int> events;
};

class CardPopupTest : public CardDisplayTest {
 protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        write("ZQ/ko/xml/ZQCardInfoPopup.xml", kPopupLayout);
        picture("ZQ/Image/ZQ_BlackPoint.png", 4, 4);
        picture("ZQ/Image/avatar/ZQ_UI_cardImage_0.jpg", 64, 96);
        composer();
    }

    // The popup is read from the layout file at creation, so a modal variant is made by rewriting
    // that file first. Null comes back when creation fails, and then no report is bound.
    ZQPoupupCardInfo* open(const std::string& modal = "") {
        if (!modal.empty()) {
            std::string layout = kPopupLayout;
            // A replace of length 0 inserts. The text x="320" occurs once, in the popup's own
            // element, so the attribute lands there and not on a child.
            layout.replace(layout.find("x=\"320\""), 0, modal + " ");
            write("ZQ/ko/xml/ZQCardInfoPopup.xml", layout);
        }
        ZQPoupupCardInfo* popup = manager().createZQPoupupAvatarCardInfoDialog(scene_.get(), screen_.get());
        if (!popup) return nullptr;
        // The 7 given here is the same number slide passes as the second argument of each touch.
        popup->setData(7, ZQPoupupCardInfo::TouchReport(screen_.get(), &Screen::onTouch), nullptr);
        return popup;
    }
    // Frames run after the filling so that the opening can proceed before a test starts a gesture.
    ZQPoupupCardInfo* openCharacter() {
        ZQPoupupCardInfo* popup = open();
        if (popup) popup->initWithCardInfo(1, 1130, 0, 0, 0.25f, false, false, 0, nullptr);
        run(0.2f);
        return popup;
    }
    // A finger down at the popup's centre, moved by dx, dy and lifted.
    static void slide(ZQPoupupCardInfo* popup, float dx, float dy = 0) {
        const float x = 320, y = 480;
        // 1, 5 and 2 are down, move and lift. The lift is not reported as 2: Screen records the
        // outcome instead, 6 for a rewind, 8 for a turn to the back, 7 for a turn to the front and
        // 9 for a tap.
        popup->SlideActionCallback(1, 7, x, y);
        popup->SlideActionCallback(5, 7, x + dx, y + dy);
        popup->SlideActionCallback(2, 7, x + dx, y + dy);
        run(0.3f);
    }

    // Popups get this object as a bare pointer, so the reference held here keeps the receiver
    // alive through pool drains.
    engine::RefPtr<Screen> screen_{Screen::make()};
};

TEST_F(CardPopupTest, MissingArtIsFetchedOnceSavedAndTheCardComposedAgain) {
    // The server/ prefix puts the picture only where the server finds it. The local path stays
    // empty, which is what makes the popup ask for a download.
    picture("server/ZQ/Image/avatar/art_1.png", 64, 96);
    engine::trace::Capture trace;
    ZQPoupupCardInfo* popup = openCharacter();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server_->log().entries().size(), 1u);
    EXPECT_EQ(server_->log().entries()[0].path, "/ZQ/Image/avatar/art_1.png");
    EXPECT_TRUE(engine::FileSystem::instance().exists(folder_ + "ZQ/Image/avatar/art_1.png"));
    EXPECT_EQ(trace.named("card_rebaked").size(), 1u);
    EXPECT_TRUE(popup->getFrontPicture()->isFlipY()) << "a composed card shows the right way up";
    EXPECT_TRUE(popup->hasBack());

    // Present now: the next popup composes the full card at once and asks nothing.
    openCharacter();
    ASSERT_TRUE(settle());
    // The log is cumulative, so a size that is still 1 shows the second opening sent no request.
    EXPECT_EQ(server_->log().entries().size(), 1u);
    EXPECT_EQ(trace.named("card_popup_opened").size(), 2u);
    EXPECT_EQ(trace.named("card_popup_closed").size(), 1u) << "the second popup replaced the first";
    EXPECT_EQ(scene_->childByTag(55000), manager().getCardInfoPopup());
}

TEST_F(CardPopupTest, PopupClosedBeforeTheArtArrivesIsNotTouched) {
    picture("server/ZQ/Image/avatar/art_1.png", 64, 96);
    engine::trace::Capture trace;
    // Closed before any frame runs: replies are handed over only in a frame, so the art cannot
    // arrive first however slow the machine is.
    ZQPoupupCardInfo* popup = open();
    ASSERT_NE(popup, nullptr);
    // Filled directly and not through openCharacter, because that helper runs frames and a frame
    // could hand the reply over.
    popup->initWithCardInfo(1, 1130, 0, 0, 0.25f, false, false, 0, nullptr);
    manager().removeZQPoupupCardInfoDialog(scene_.get());
    // Draining drops the references the pool still holds, so the popup can be gone before settle
    // delivers the reply. The local pointer must not be used from here on.
    engine::AutoreleasePool::current().drain();
    ASSERT_TRUE(settle());
    EXPECT_EQ(trace.named("picture_download_dropped").size(), 1u);
    EXPECT_TRUE(trace.named("card_rebaked").empty());
    EXPECT_EQ(manager().getCardInfoPopup(), nullptr);
}

TEST_F(CardPopupTest, CardsWithoutArtShowThePlaceholderAndAskNothing) {
    for (int id : {0, -3, 99999}) {
        SCOPED_TRACE(id);
        // A new capture for each id, so the count of one refusal does not add up over the loop.
        engine::trace::Capture trace;
        ZQPoupupCardInfo* popup = open();
        popup->initWithCardInfo(id, 0, 0, 0, 0.25f, true, false, 0, nullptr);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(trace.named("picture_download_asked").empty());
        ASSERT_EQ(trace.named("picture_download_refused").size(), 1u);
        EXPECT_EQ(trace.named("picture_download_refused")[0].text("reason"), "no plain file name");
        EXPECT_TRUE(popup->getFrontPicture()->isFlipY()) << "the placeholder card shows";
    }
    EXPECT_TRUE(server_->log().entries().empty());
}

// From the front, only a leftward move of 32 or more turns the card: -31 rewinds, -32 turns. 40 to
// the right is long enough but goes the wrong way. The 8-point moves are too long for a tap and
// too short for a turn.
TEST_F(CardPopupTest, SlidesTurnAtTheThresholdAndRewindBelowIt) {
    struct Case {
        const char* name;
        float dx, dy;
        bool back;
        std::vector<int> events;
    } cases[] = {
        {"31 points rewinds", -31, 0, false, {1, 5, 6}},
        {"32 points turns to the back", -32, 0, true, {1, 5, 8}},
        {"to the right on the front rewinds", 40, 0, false, {1, 5, 6}},
        {"8 points rewinds", -8, 0, false, {1, 5, 6}},
        {"8 points up rewinds", 0, 8, false, {1, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own popup, since a card that was turned stays on its back.
        ZQPoupupCardInfo* popup = openCharacter();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPopupWidth(), 640);
        EXPECT_EQ(popup->getSlideThreshold(), 32);
        screen_->events.clear();
        slide(popup, c.dx, c.dy);
        EXPECT_EQ(popup->isShowingBack(), c.back);
        EXPECT_EQ(screen_->events, c.events);
        EXPECT_TRUE(popup->isSlideEnabled()) << "the slide ended, the next may start";
    }
}

TEST_F(CardPopupTest, AFingerDraggedAcrossTheBackgroundTurnsTheCard) {
    ZQPoupupCardInfo* popup = openCharacter();
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    // View pixels, y down; the popup's centre is the screen's.
    touches.touchesBegan({1}, {320}, {480});
    // Six moves of 10 points end at 260, a total of -60 and well past the threshold of 32.
    for (float x = 310; x >= 260; x -= 10) touches.touchesMoved({1}, {x}, {480});
    touches.touchesEnded({1}, {260}, {480});
    run(0.3f);
    EXPECT_TRUE(popup->isShowingBack());
    // Only the first and last reports are compared, so the number of move reports between them
    // does not matter.
    EXPECT_EQ(screen_->events.front(), 1);
    EXPECT_EQ(screen_->events.back(), 8);

    touches.touchesBegan({2}, {320}, {480});
    touches.touchesEnded({2}, {322}, {480});
    run(0.3f);
    EXPECT_EQ(screen_->events.back(), 9) << "a tap closes";
}

TEST_F(CardPopupTest, SlidingLeftAgainOnTheBackRewindsAndRightTurnsBack) {
    ZQPoupupCardInfo* popup = openCharacter();
    slide(popup, -60);
    ASSERT_TRUE(popup->isShowingBack());
    EXPECT_FALSE(popup->getFrontPicture()->isVisible());
    slide(popup, -60);
    EXPECT_TRUE(popup->isShowingBack()) << "the back stays";
    EXPECT_TRUE(popup->getBackPicture()->isVisible());
    // (0, 40) is where the layout puts the back, so the rewind has brought it home completely.
    EXPECT_EQ(popup->getBackPicture()->position(), engine::Vec2(0, 40));
    slide(popup, 60);
    EXPECT_FALSE(popup->isShowingBack());
    EXPECT_EQ(screen_->events.back(), 7);
}

TEST_F(CardPopupTest, ATapClosesOnceAndTheLayoutManagerRemovesThePopup) {
    ZQPoupupCardInfo* popup = openCharacter();
    // This replaces the Screen binding. The tap's report now reaches the layout manager, whose
    // handler removes the popup on event 9.
    popup->setData(7, ZQPoupupCardInfo::TouchReport(manager().getLayoutManager(), &LayoutManager::callBackCardInfoPopup),
                   nullptr);
    engine::trace::Capture trace;
    // Removal may drop the last other reference, and parent() is still read afterwards.
    engine::RefPtr<ZQPoupupCardInfo> keep(popup);
    slide(popup, -5, 3);
    EXPECT_EQ(trace.named("card_popup_hiding").size(), 1u) << "card and background both end, one close";
    EXPECT_EQ(trace.named("card_popup_closed").size(), 1u);
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(manager().getCardInfoPopup(), nullptr);
}

TEST_F(CardPopupTest, ItemCardsHaveNoBackSoASlideRewinds) {
    ZQPoupupCardInfo* popup = open();
    popup->initWithItemCardInfo(6001, 0, 0.5f);
    run(0.2f);
    // 80 points to the left would turn a character card; with no back the same move ends in event
    // 6.
    slide(popup, -80);
    EXPECT_FALSE(popup->isShowingBack());
    EXPECT_EQ(screen_->events, (std::vector<int>{1, 5, 6}));
}

TEST_F(CardPopupTest, ModalPopupsHaveNoBackgroundAndCloseByTheirButtonsOnly) {
    ZQPoupupCardInfo* popup = open("modal=\"1\"");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBackground(), nullptr);
    ASSERT_NE(popup->GetPopupButtonByID(0), nullptr);
    // The layout has a single button, so 0 is the only valid number and its neighbours on both
    // sides give null.
    EXPECT_EQ(popup->GetPopupButtonByID(1), nullptr);
    EXPECT_EQ(popup->GetPopupButtonByID(-1), nullptr);
    manager().menuCardInfoPopupCallback(popup->GetPopupButtonByID(0));
    EXPECT_EQ(manager().getCardInfoPopup(), nullptr);
}

TEST_F(CardPopupTest, PopupWithoutAFrontDoesNothing) {
    // The element is valid but has no children, so creation succeeds and every later call meets
    // missing pictures.
    write("ZQ/ko/xml/ZQCardInfoPopup.xml",
          R"(<ROOT><ZQPoupupCardInfo src="ZQ/Image/zeropoint.png" x="320" y="480"/></ROOT>)");
    ZQPoupupCardInfo* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->initWithCardInfo(1, 0, 0, 0, 1, false, false, 0, nullptr);
    popup->RewindLeaderCard();
    popup->ShowMyLeaderCardBack(1);
    popup->HideMyLeaderCard();
    run(0.3f);
    EXPECT_FALSE(popup->SlideActionCallback(1, 7, 320, 480)) << "never armed by an opening";
    EXPECT_TRUE(screen_->events.empty());
}

TEST_F(CardPopupTest, LayoutWithoutThePopupShowsTheMessageBox) {
    write("ZQ/ko/xml/ZQCardInfoPopup.xml", "<ROOT><DefaultDialog/></ROOT>");
    // The history is shared by the whole process; clearing it makes the last entry belong to this
    // opening.
    engine::MessageBox::clearHistory();
    EXPECT_EQ(open(), nullptr);
    ASSERT_FALSE(engine::MessageBox::history().empty());
    EXPECT_EQ(engine::MessageBox::history().back().title, "ZQPoupupCardInfo");
    EXPECT_EQ(engine::MessageBox::history().back().text, "TiXmlDocument LoadFile failed !!");
}

TEST_F(CardPopupTest, StandardTouchCallbackAnswersByEvent) {
    ZQPoupupCardInfo* popup = openCharacter();
    BaseButton* first = popup->GetPopupButtonByID(0);
    // All cases run on one popup, so their order matters: 7 hides the button, and 8 right after it
    // proves that the button is shown again.
    const struct {
        int event;
        bool answer;
        bool buttonShown;
    } cases[] = {{1, true, true}, {2, true, true}, {3, true, true}, {4, true, true}, {6, true, true},
                 {10, true, true}, {7, true, false}, {8, true, true}, {5, false, true}, {11, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(manager().callBackCardInfoPopup(c.event, 7, 0, 0), c.answer) << c.event;
        EXPECT_EQ(first->isVisible(), c.buttonShown) << c.event;
    }
    // 9 closes the popup, so the button pointer taken above is not used after this call.
    EXPECT_FALSE(manager().callBackCardInfoPopup(9, 7, 0, 0));
    EXPECT_EQ(manager().getCardInfoPopup(), nullptr);
    EXPECT_FALSE(manager().callBackCardInfoPopup(9, 7, 0, 0)) << "closing twice is harmless";
}

}  // namespace
}  // namespace card_test
