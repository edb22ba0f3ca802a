/*
 * Shows one board post, or a form to write or change it, as one screen with three modes.
 * updateData picks reading or writing by whether a post number came along, and changeModifyMode
 * turns reading into modifying in place. Sending takes two steps: menuCallback checks the boxes
 * where there is text to send and asks a question, and menuPopupCallback sends the request when
 * the answer is yes. After a write or a change the screen is opened anew with the resulting post,
 * kept in the guild data beforehand; after a removal it goes back.
 */
#include "game/zq/ui/guild/ZQGuildMenuBoardViewMiddleDialog.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::showChild;
using screenkit::text;

namespace {

// The labels show the text for reading and the boxes take it for writing; updateData and
// changeModifyMode decide which pair is visible.
constexpr int kTitleLabel = 300;
constexpr int kContentLabel = 301;
constexpr int kTitleBox = 340;
constexpr int kContentBox = 341;

const char* modeName(ZQGuildMenuBoardViewMiddleDialog::Mode mode) {
    switch (mode) {
        case ZQGuildMenuBoardViewMiddleDialog::Mode::Read:
            return "read";
        case ZQGuildMenuBoardViewMiddleDialog::Mode::Write:
            return "write";
        case ZQGuildMenuBoardViewMiddleDialog::Mode::Modify:
            return "modify";
    }
    // Reached only by a value that is none of the three modes.
    return "";
}

// Gives 0 without game data, which is why the ownership tests rule out an author number of 0
// first.
int playerNumber() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

}  // namespace

DefaultDialog* ZQGuildMenuBoardViewMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBoardViewMiddleDialog(std::move(args)));
}

ZQGuildMenuBoardViewMiddleDialog::ZQGuildMenuBoardViewMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

engine::MenuCallback ZQGuildMenuBoardViewMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuBoardViewMiddleDialog::menuPopupCallback);
}

// An empty parameter means a new post, a filled one means reading the post of that number. Both
// ways then connect the content box to its label and background.
void ZQGuildMenuBoardViewMiddleDialog::updateData(const std::string& parameter) {
    screenkit::scaleByLayoutSize(childByTag(200));
    screenkit::scaleByLayoutSize(childByTag(201));
    const ZQGuildData* guild = guildscreen::guildData();
    if (!parameter.empty()) {
        m_mode = Mode::Read;
        // A number that is not the kept post's shows an empty post rather than another one.
        if (guild) m_post = guildboard::postOf(parameter, guild->getBoardPost()).value_or(_ST_GUILDBOARD());
        screenkit::setChildText(this, kTitleLabel, m_post.title);
        screenkit::setChildText(this, kContentLabel, m_post.content);
        showChild(this, kBack, true);
        showChild(this, kReplies, true);
        // Without the first test, a post with author 0 would match the 0 playerNumber gives when
        // there is no game data, and would show the modify and remove buttons.
        const bool own = m_post.playerUnique != 0 && m_post.playerUnique == playerNumber();
        showChild(this, kModify, own);
        showChild(this, kRemove, own);
    } else {
        m_mode = Mode::Write;
        showChild(this, kTitleBox, true);
        showChild(this, kContentBox, true);
        showChild(this, kSubmit, true);
        screenkit::scaleByLayoutSize(childByTag(202));
    }
    // Done when reading too, because changeModifyMode later shows this same box without connecting
    // it.
    auto* content = child<BaseEditBox>(this, kContentBox);
    if (content) {
        content->setLabelViewer(child<UnitTTF>(this, kContentLabel));
        content->setSprBG(child<UnitSprite>(this, 202));
    } else {
        engine::Log::print(engine::LogLevel::Warn, "ZQGuildMenuBoardViewMiddleDialog", "updateData: no content box 341");
    }
    engine::trace::emit("guild_board_view", {{"mode", modeName(m_mode)},
                                             {"post", m_post.boardUnique},
                                             {"author", m_post.playerUnique},
                                             {"own", m_post.playerUnique != 0 && m_post.playerUnique == playerNumber()},
                                             {"title", m_post.title},
                                             {"content", m_post.content}});
}

// Works on the open screen with no request: the boxes are filled from m_post, and m_post itself
// stays as it was, so cancelling can still reopen the post by its number.
void ZQGuildMenuBoardViewMiddleDialog::changeModifyMode() {
    m_mode = Mode::Modify;
    showChild(this, kTitleBox, true);
    showChild(this, kContentBox, true);
    if (auto* box = child<BaseEditBox>(this, kTitleBox)) box->setEditBoxText(m_post.title);
    if (auto* box = child<BaseEditBox>(this, kContentBox)) box->setEditBoxText(m_post.content);
    screenkit::scaleByLayoutSize(childByTag(202));
    // Hides the buttons by running through the ids from kSubmit to kRemove, so it relies on their
    // numeric order; a button given an id in between is hidden as well. The two buttons of this
    // mode are shown afterwards.
    for (int button = kSubmit; button <= kRemove; ++button) showChild(this, button, false);
    showChild(this, kTitleLabel, false);
    showChild(this, kContentLabel, false);
    showChild(this, kSubmitChange, true);
    showChild(this, kCancelChange, true);
    engine::trace::emit("guild_board_view", {{"mode", modeName(m_mode)}, {"post", m_post.boardUnique}});
}

// A missing box reads as an empty text, which checkBoxes then refuses.
std::string ZQGuildMenuBoardViewMiddleDialog::boxText(int tag) const {
    auto* box = child<BaseEditBox>(this, tag);
    return box ? box->getEditBoxText() : std::string();
}

// The title is tested first, so with both boxes empty the player sees strBoardError, and
// strBoardError2 only once a title is there.
bool ZQGuildMenuBoardViewMiddleDialog::checkBoxes() {
    const char* refusal = boxText(kTitleBox).empty() ? "strBoardError" : boxText(kContentBox).empty() ? "strBoardError2" : nullptr;
    if (!refusal) return true;
    engine::trace::emit("guild_board_refused", {{"text", refusal}});
    guildscreen::showMessage(this, text(refusal), popups(), kClose);
    return false;
}

// yesId is the id the yes button 106 reports to menuPopupCallback, so the answer itself says which
// request to send and no pending action has to be stored.
void ZQGuildMenuBoardViewMiddleDialog::ask(const char* key, int yesId) {
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(text(key))
                                   .withButton(105, kClose)
                                   .withButton(106, yesId)
                                   .withHandler(popups()));
}

void ZQGuildMenuBoardViewMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case kSubmit:
            // The question opens only for filled boxes; nothing is sent until it is answered.
            if (checkBoxes()) ask("strWriteBoard", kSendWrite);
            return;
        case kBack:
            guildscreen::openBackTarget(this, getMainMenuDialog());
            return;
        case kReplies:
            changeMiddle(kReplyLayout, guildboard::parameterOf(m_post));
            return;
        case kModify:
            changeModifyMode();
            return;
        case kRemove:
            ask("strDeleteBoard", kSendRemove);
            return;
        case kSubmitChange:
            if (checkBoxes()) ask("strModifyBoard", kSendModify);
            return;
        case kCancelChange:
            // Opens the layout again with the same number, which brings back the reading mode and
            // drops what was typed.
            changeMiddle(kLayout, guildboard::parameterOf(m_post));
            return;
        default:
            return;
    }
}

void ZQGuildMenuBoardViewMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference until the function returns, so that closing the popup or starting a
    // request cannot end this object's life while its members are still in use.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData* game = screenkit::gameData();
    ZQGuildData* guild = guildscreen::guildData();
    const int id = screenkit::actionOf(sender);
    // kClose, from a message or from a question's no button, ends here with the popup closed.
    // Testing before the waiting popup opens keeps it from appearing with no request to wait for.
    if (!game || !guild || (id != kSendWrite && id != kSendModify && id != kSendRemove)) return;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    NetworkManager* network = NetworkManager::getNetworkManager();
    screenkit::ReplyLadder::openWaitingPopup(this);
    switch (id) {
        case kSendWrite:
            // The texts are read from the boxes now, at the yes, not when the question was opened.
            network->req_guild_board_write(this, httpreply_selector(ZQGuildMenuBoardViewMiddleDialog::res_guild_board_write),
                                           guild->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(),
                                           boxText(kTitleBox), boxText(kContentBox), profile.GetSecurityKey());
            return;
        case kSendModify:
            network->req_guild_board_modify(this, httpreply_selector(ZQGuildMenuBoardViewMiddleDialog::res_guild_board_modify),
                                            guild->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(),
                                            m_post.boardUnique, boxText(kTitleBox), boxText(kContentBox),
                                            profile.GetSecurityKey());
            return;
        // Only kSendRemove can arrive here, since the test above let through just three ids. A
        // fourth kind of request needs its own case as well as a place in that test.
        default:
            network->req_guild_board_remove(this, httpreply_selector(ZQGuildMenuBoardViewMiddleDialog::res_guild_board_remove),
                                            guild->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(),
                                            m_post.boardUnique, profile.GetSecurityKey());
            return;
    }
}

// The post must be stored before the change of screen: the opened view compares its parameter with
// the kept post and would show an empty one if they differ.
void ZQGuildMenuBoardViewMiddleDialog::reopenWith(const _ST_GUILDBOARD& post) {
    if (ZQGuildData* guild = guildscreen::guildData()) guild->setBoardPost(post);
    changeMiddle(kLayout, guildboard::parameterOf(post));
}

// The server's answer supplies just the new number; author, title and content are filled in from
// the player's data and the boxes, and the other fields keep their defaults. With the player's own
// number as author, the reopened view offers modify and remove. A reply without the number leaves
// the form open with its text.
void ZQGuildMenuBoardViewMiddleDialog::res_guild_board_write(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_board_write").withHandler(popups()).run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game || !JsonRead::has(result.value, "slBoardUniqueNumber")) return;
    _ST_GUILDBOARD post;
    post.boardUnique = JsonRead::integer(result.value, "slBoardUniqueNumber");
    post.playerUnique = game->getZQUserCommonData()->GetPlayerUniqueNumber();
    post.nickName = game->getZQUserCommonData()->GetNickName();
    post.title = boxText(kTitleBox);
    post.content = boxText(kContentBox);
    reopenWith(post);
}

void ZQGuildMenuBoardViewMiddleDialog::res_guild_board_modify(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_board_modify").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // Starts from a copy, so the number, author and other fields survive and only title and
    // content change. The boxes must still hold the sent text at this point.
    _ST_GUILDBOARD post = m_post;
    post.title = boxText(kTitleBox);
    post.content = boxText(kContentBox);
    reopenWith(post);
}

void ZQGuildMenuBoardViewMiddleDialog::res_guild_board_remove(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_board_remove").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // Leaves instead of reopening, as the post no longer exists on the server.
    guildscreen::openBackTarget(this, getMainMenuDialog());
}
