/*
 * Turns a skill-table document into a map from id to parsed record and answers lookups from that
 * map. load opens the file and passes the document to build, which picks a reader for each
 * element; find and get then only search. What they return from the map points into it, so it must
 * not be kept across a later build, load or clear.
 */
#include "game/zq/data/SkillTable.h"

#include <memory>
#include <string_view>

#include "engine/Trace.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/SkillXmlAttributes.h"

namespace {

// An empty document gives a null root, which is returned as it is and makes build answer false.
pugi::xml_node skillListOf(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    if (!root || std::string_view(root.name()) == "SkillList") return root;
    return root.child("SkillList");
}

}  // namespace

bool SkillTable::build(const pugi::xml_document& document) {
    skills_.clear();
    pugi::xml_node list = skillListOf(document);
    if (!list) return false;

    for (pugi::xml_node element = list.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        const int currentId = skillIntAttribute(element, "id", 0);
        // Attribute names are case-sensitive, so "ID" is a separate attribute, consulted only when
        // "id" gives 0.
        const int olderId = currentId == 0 ? skillIntAttribute(element, "ID", 0) : 0;
        const int id = currentId != 0 ? currentId : olderId;
        // No id at all, or only a zero one: not a skill. (Id 0 is what a card without a skill
        // carries; it must keep finding nothing.)
        if (id == 0 || skills_.count(id)) continue;
        _ST_SKILL skill;
        if (currentId != 0)
            skill.Set(element);
        else
            skill.SetVer1(element, isEnemy_, isStage_);
        skills_.emplace(id, std::move(skill));
    }
    return true;
}

bool SkillTable::load(const DataTableFile& file) {
    skills_.clear();
    std::unique_ptr<pugi::xml_document> document = MasterTableXml::open(file);
    // The null test comes first because build needs a document to refer to.
    const bool ok = document && build(*document);
    engine::trace::emit("skill_table_loaded",
                        {{"path", file.path}, {"ok", ok}, {"skills", static_cast<int>(size())}});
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
