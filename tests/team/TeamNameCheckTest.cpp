// The team naming's own checks, made before anything is sent.

#include <gtest/gtest.h>

#include <string>

#include "game/zq/ui/team/ZQTutorialTeamNamingMiddleDialog.h"
#include "platform/CVkWordFilter.h"

namespace {

using Check = ZQTutorialTeamNamingMiddleDialog::NameCheck;

TEST(TeamNameCheck, NamesAreCountedInCharactersAndFilteredBeforeAnyRequest) {
    // The single entry is lower case, so the myRUDEteam row can match just by ignoring case and
    // looking inside the name.
    CVkWordFilter filter;
    filter.add("rude");
    struct Case {
        const char* name;
        std::string text;
        int publisher;
        Check expected;
    };
    // In these rows the minimum of three characters holds for publishers 0 and 1, while 2 accepts
    // a single letter. An empty text has its own result, ahead of the length rule, so it does not
    // read as TooShort.
    const Case cases[] = {
        {"empty does nothing", "", 1, Check::Empty},
        {"two characters are too short", "ab", 1, Check::TooShort},
        {"three pass", "abc", 1, Check::Good},
        {"the maker's edition counts too", "ab", 0, Check::TooShort},
        {"other publishers have no minimum", "a", 2, Check::Good},
        {"two Korean characters are six bytes but too short", "\xED\x95\x9C\xEA\xB8\x80", 1, Check::TooShort},
        {"three Korean characters pass", "\xED\x95\x9C\xEA\xB8\x80\xEC\x9E\x90", 1, Check::Good},
        {"a filtered word anywhere, any case", "myRUDEteam", 1, Check::Filtered},
        {"ampersand and equals are plain characters", "a&b=c", 1, Check::Good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQTutorialTeamNamingMiddleDialog::checkName(c.text, c.publisher, &filter), c.expected);
    }
    // Without a filter the word check drops out and the name passes on its length of three.
    EXPECT_EQ(ZQTutorialTeamNamingMiddleDialog::checkName("abc", 1, nullptr), Check::Good) << "no filter";
}

}  // namespace
