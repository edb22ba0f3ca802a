#pragma once
// The pager over the notices kept on the device ("ZQ/<Locale>/data/Notice.xml"): the document's
// first "Notices" holds them, its first "Notice" element and every element after it one notice
// each (attributes "wstrTitle" and "wstrDate", the body in the "value" of the notice's first child
// element). Container 1000 shows the notice at the index: title 301, date 302, body in the
// scrolling text 200. Its "previous" (105) and "next" (106) buttons page; each is pressable only
// while there is a notice that way, so the index stays within the notices.
//
// A missing or unreadable file shows the file's message box; the pager then shows nothing and
// both buttons stay off. Traces "etc_notice_shown" (index, count, previous, next). GL thread only.

#include <memory>
#include <string>
#include <vector>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class TiXmlDocument;

struct _ST_NOTICE {
    std::string title;
    std::string date;
    std::string unused;
    std::string body;
};

class ZQETCNoticeMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPanel = 1000;
    static constexpr int kPrevious = 105;
    static constexpr int kNext = 106;
    static constexpr int kTitle = 301;
    static constexpr int kDate = 302;
    static constexpr int kBody = 200;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQETCNoticeMiddleDialog"; }
    ~ZQETCNoticeMiddleDialog() override;

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    // The notices of a parsed document, in document order (none for a null document).
    static std::vector<_ST_NOTICE> readNotices(const TiXmlDocument* document);

    int shownIndex() const { return m_nIndex; }
    int noticeCount() const { return static_cast<int>(m_vecNotice.size()); }

 private:
    explicit ZQETCNoticeMiddleDialog(MiddleDialogArgs&& args);

    void LoadNoticeXml();
    void showNoticeData();
    void enablePaging(int button, bool enabled);

    std::unique_ptr<TiXmlDocument> m_pDoc;
    std::vector<_ST_NOTICE> m_vecNotice;
    int m_nIndex = 0;
};
