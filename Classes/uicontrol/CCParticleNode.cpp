/*
 * Makes particle systems from a description file or a loaded description. Both factories record
 * the path only after initialisation succeeds and answer null otherwise, so callers must check the
 * result before using it.
 */
#include "uicontrol/CCParticleNode.h"

CCParticleNode* CCParticleNode::node(const std::string& path) {
    CCParticleNode* particles = engine::makeNode<CCParticleNode>();
    if (!particles->initWithFile(path)) return nullptr;
    particles->m_strPath = path;
    return particles;
}

CCParticleNode* CCParticleNode::node(const engine::Plist& description, const std::string& path) {
    CCParticleNode* particles = engine::makeNode<CCParticleNode>();
    if (!particles->initWithDictionary(description, path)) return nullptr;
    particles->m_strPath = path;
    return particles;
}

void CCParticleNode::removeSelf(engine::Node* node) {
    if (node) node->removeFromParent(true);
}
