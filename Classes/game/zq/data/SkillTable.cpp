#include "game/zq/data/SkillTable.h"

#include <memory>

#include <tinyxml.h>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/SkillXmlAttributes.h"

namespace {

const TiXmlElement* skillListOf(const TiXmlDocument& document) {
    const TiXmlElement* root = document.RootElement();
    if (!root) return nullptr;
    if (root->ValueStr() == "SkillList") return root;
    return root->FirstChildElement("SkillList");
}

}  // namespace

bool SkillTable::build(const TiXmlDocument& document) {
    skills_.clear();
    if (document.Error()) return false;
    const TiXmlElement* list = skillListOf(document);
    if (!list) return false;

    for (const TiXmlElement* element = list->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const int currentId = skillIntAttribute(*element, "id", 0);
        const int olderId = currentId == 0 ? skillIntAttribute(*element, "ID", 0) : 0;
        const int id = currentId != 0 ? currentId : olderId;
        // No id at all, or only a zero one: not a skill. (Id 0 is what a card without a skill
        // carries; it must keep finding nothing.)
        if (id == 0 || skills_.count(id)) continue;
        _ST_SKILL skill;
        if (currentId != 0)
            skill.Set(*element);
        else
            skill.SetVer1(*element, isEnemy_, isStage_);
        skills_.emplace(id, std::move(skill));
    }
    return true;
}

bool SkillTable::loadFromPack(const std::string& path) {
    skills_.clear();
    std::unique_ptr<TiXmlDocument> document = GameContext::getCtx()->getXmlDocWithFile(path, true, true);
    const bool ok = document && build(*document);
    engine::trace::emit("skill_table_loaded",
                        {{"path", path}, {"ok", ok}, {"skills", static_cast<int>(size())}});
    return ok;
}

const _ST_SKILL* SkillTable::find(int id) const {
    auto it = skills_.find(id);
    return it == skills_.end() ? nullptr : &it->second;
}

const _ST_SKILL& SkillTable::get(int id) const {
    const _ST_SKILL* skill = find(id);
    return skill ? *skill : emptySkill();
}

const _ST_SKILL& SkillTable::emptySkill() {
    static const _ST_SKILL empty;
    return empty;
}
