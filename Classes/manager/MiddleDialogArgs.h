#pragma once
// What every main-menu screen is built from: the main-menu dialog that holds it (its parent
// widget), its layout element (ROOT/DefaultDialog of the document), the main menu's button handler
// (every button of the screen reaches the main menu first, which forwards to the current screen)
// and the layout document, which the screen takes over. GL thread only.

#include <memory>

#include <tinyxml.h>

#include "engine/Callback.h"

class DefaultDialog;

struct MiddleDialogArgs {
    DefaultDialog* mainMenuDialog = nullptr;  // not owned
    TiXmlElement* element = nullptr;         // inside document
    engine::MenuCallback menuHandler;
    std::unique_ptr<TiXmlDocument> document;
};
