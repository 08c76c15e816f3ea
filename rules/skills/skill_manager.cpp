/*
 * Loads the skill assets, indexes them by id and keeps direct pointers to six of them; a failed
 * load returns false before the index is touched.
 */
#include "rules/skills/skill_manager.h"

namespace Velkor::Skills {

engine::Task<bool> SkillManager::OnInitializeAsync() {
    if (!settings.Load()) co_return false;
    skillMap.clear();
    for (const auto& s : settings.data) skillMap[s->id] = s;  // a later asset of the same skill wins
    // Null for a skill whose asset was not found.
    stealth = Get(SkillId::Stealth);
    laser = Get(SkillId::Laser);
    shield = Get(SkillId::Shield);
    emp = Get(SkillId::Emp);
    bomb = Get(SkillId::Bomb);
    blitz = Get(SkillId::Blitz);
    co_return true;
}

std::shared_ptr<SkillBaseSettings> SkillManager::Get(SkillId id) const {
    auto it = skillMap.find(id);
    return it == skillMap.end() ? nullptr : it->second;
}

}  // namespace Velkor::Skills
