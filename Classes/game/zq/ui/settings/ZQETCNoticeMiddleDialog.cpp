/*
 * Shows notices from a localized XML file one at a time, with buttons to page through them. The
 * constructor loads the document and copies its entries into a list; after that the page works
 * from the list and the current index. updateData sets the starting state, and menuCallback moves
 * the index, then updates the buttons and the shown notice in that order. A file that cannot be
 * loaded simply gives an empty list.
 */
#include "game/zq/ui/settings/ZQETCNoticeMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseTextScrollSprite.h"

using screenkit::child;

namespace {

// Accepts a null element, so readNotices can pass a child that may not exist and get an empty
// string for it.
std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

}  // namespace

ZQETCNoticeMiddleDialog::ZQETCNoticeMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // Loading must come first: readNotices reads the document this call stores, and gets null when
    // loading failed.
    LoadNoticeXml();
    m_vecNotice = readNotices(m_pDoc.get());
}

ZQETCNoticeMiddleDialog::~ZQETCNoticeMiddleDialog() = default;

DefaultDialog* ZQETCNoticeMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCNoticeMiddleDialog(std::move(args)));
}

void ZQETCNoticeMiddleDialog::LoadNoticeXml() {
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    const std::string path = SafeFormat::format("ZQ/%s/data/Notice.xml", screenkit::text("Locale"));
    std::unique_ptr<TiXmlDocument> document = context->getXmlDocWithFile(path, false, false);
    // A document with a parse error is dropped, so m_pDoc is set only from one that parsed.
    if (document && !document->Error()) m_pDoc = std::move(document);
}

std::vector<_ST_NOTICE> ZQETCNoticeMiddleDialog::readNotices(const TiXmlDocument* document) {
    std::vector<_ST_NOTICE> notices;
    const TiXmlElement* list = document ? document->FirstChildElement("Notices") : nullptr;
    // Only the first entry is looked up by name; the step then takes the next sibling element
    // whatever it is called.
    for (const TiXmlElement* e = list ? list->FirstChildElement("Notice") : nullptr; e; e = e->NextSiblingElement()) {
        _ST_NOTICE notice;
        notice.title = attribute(e, "wstrTitle");
        notice.date = attribute(e, "wstrDate");
        // The body is the "value" of the entry's first child element; an entry without a child
        // gets an empty body.
        notice.body = attribute(e->FirstChildElement(), "value");
        notices.push_back(std::move(notice));
    }
    return notices;
}

void ZQETCNoticeMiddleDialog::enablePaging(int button, bool enabled) {
    settings::enableButton(childByTag(kPanel), button, enabled);
}

void ZQETCNoticeMiddleDialog::showNoticeData() {
    const int count = noticeCount();
    // An empty list fails this test and leaves the labels alone, while the trace below is still
    // sent, with a count of 0.
    if (m_nIndex >= 0 && m_nIndex < count) {
        const _ST_NOTICE& notice = m_vecNotice[static_cast<std::size_t>(m_nIndex)];
        engine::Node* panel = childByTag(kPanel);
        screenkit::setChildText(panel, kTitle, notice.title);
        screenkit::setChildText(panel, kDate, notice.date);
        if (auto* body = child<BaseTextScrollSprite>(panel, kBody)) body->initWithTextureByString(notice.body);
    }
    engine::trace::emit("etc_notice_shown", {{"index", m_nIndex},
                                             {"count", count},
                                             {"previous", m_nIndex > 0},
                                             {"next", m_nIndex + 1 < count}});
}

void ZQETCNoticeMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiNotice", false);
    // With no notice there is nothing to page to either way.
    enablePaging(kNext, noticeCount() > 1);
    enablePaging(kPrevious, false);
    showNoticeData();
}

void ZQETCNoticeMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Tags outside the panel's own thousand are ignored before the action id is looked at.
    if (tag / 1000 * 1000 != kPanel) return;
    const int id = screenkit::actionOf(sender);
    const int count = noticeCount();
    if (id == kNext && m_nIndex + 1 < count) {
        screenkit::sound(screenkit::kButtonSound);
        ++m_nIndex;
        // Worked out from the index already moved: with three notices, going from index 1 to 2
        // tests 3 < 3 and turns the next button off.
        enablePaging(kNext, m_nIndex + 1 < count);
        enablePaging(kPrevious, true);
        showNoticeData();
    } else if (id == kPrevious && m_nIndex > 0) {
        screenkit::sound(screenkit::kButtonSound);
        --m_nIndex;
        enablePaging(kPrevious, m_nIndex > 0);
        // A step back always leaves a later notice to return to, so no test is needed here.
        enablePaging(kNext, true);
        showNoticeData();
    }
}

void ZQETCNoticeMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == settings::kPopupClose) settings::closePopup(this, settings::kPopupClose);
}
