#include "host/MiddleSteps.h"

#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"

namespace host {

bool changeScriptMiddle(const std::string& file, const std::optional<std::string>& parameter,
                        std::string& error) {
    LayoutManager* manager = LayoutManager::getLayoutManager();
    DefaultDialog* root = manager->getRootDialog();
    if (!root) {
        error = "no root dialog to change the middle screen of";
        return false;
    }
    if (!manager->changeMainMenuMiddleLayout(root, manager->getMainMiddleXmlDocWithFile(file),
                                             parameter ? parameter->c_str() : nullptr)) {
        error = file + " builds no middle screen";
        return false;
    }
    return true;
}

}  // namespace host
