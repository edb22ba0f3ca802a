#pragma once
// The one stand-in for every main-menu screen that has no class of its own. It takes over the
// layout document as a real screen does, remembers which screen it stands for, and shows nothing;
// the screen's subsystem replaces the placeholder creator of its row in the registry. GL thread
// only.

#include <memory>
#include <string>

#include "engine/Node.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"

class MiddleDialogPlaceholder : public engine::Node {
 public:
    // The registry's creator for screens without a class: a new placeholder with one reference for
    // the caller.
    static engine::Node* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "MiddleDialogPlaceholder"; }

    const std::string& layoutName() const { return layoutName_; }
    int screenNumber() const { return screenNumber_; }
    // The class that will build this screen.
    const std::string& screenClassName() const { return screenClassName_; }
    const TiXmlDocument* document() const { return args_.document.get(); }
    const engine::MenuCallback& menuHandler() const { return args_.menuHandler; }

    // The last parameter text the screen was fed with.
    void updateData(const std::string& parameter) { parameter_ = parameter; }
    const std::string& parameter() const { return parameter_; }

 private:
    MiddleDialogPlaceholder(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string layoutName_;
    int screenNumber_;
    std::string screenClassName_;
    MiddleDialogArgs args_;
    std::string parameter_;
};
