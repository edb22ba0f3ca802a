/*
 * Supplies what the main-menu screens share: a way to replace the current screen through the
 * layout manager, sound effects by number, and empty default reactions for screens that take no
 * parameter or show no remote dialog. Both the string and the node overloads end in one working
 * version.
 */
#include "manager/ZQAbsMiddleDialog.h"

#include <utility>

#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"

std::string ZQAbsMiddleDialog::soundPath(int number) {
    // The width is a minimum: 7 gives ZQ/Sound/07.mp3, while 120 keeps its three digits.
    return SafeFormat::format("ZQ/Sound/%02d.mp3", number);
}

ZQAbsMiddleDialog::ZQAbsMiddleDialog(DefaultDialog* mainMenuDialog, std::unique_ptr<TiXmlDocument> document)
    : m_mainMenuDialog(mainMenuDialog), m_pDocument(std::move(document)) {}

ZQAbsMiddleDialog::~ZQAbsMiddleDialog() = default;

void ZQAbsMiddleDialog::updateData(const std::string&) {}

void ZQAbsMiddleDialog::updateRemoteDlg() {}

void ZQAbsMiddleDialog::changeMiddle(const std::string& layout, const char* parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(layout),
                                        parameter && *parameter ? parameter : nullptr);
}

void ZQAbsMiddleDialog::changeMiddle(const std::string& layout, const std::string& parameter) {
    // The pointer lives as long as parameter, which outlasts this call.
    changeMiddle(layout, parameter.c_str());
}

void ZQAbsMiddleDialog::callBackPlaySound(engine::Node*, int number) {
    callBackPlaySound(number);
}

void ZQAbsMiddleDialog::callBackPlaySound(int number) {
    SoundManager::getSoundManager()->playEffect(soundPath(number), 1, false);
}
