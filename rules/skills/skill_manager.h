/*
 * Offers one lookup of skill settings by id, plus six ready pointers for direct use; both are
 * filled by OnInitializeAsync and are empty before it has run.
 */
#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "rules/skills/skill_settings.h"

#include <map>
#include <memory>

namespace Velkor::Skills {

// The skills' settings, loaded once at start-up.
class SkillManager : public BaseManager<SkillManager> {
public:
    static constexpr const char* kTypeName = "SkillManager";

    ResourceSettingsDirLoader<SkillBaseSettings> settings{"Settings/Skills"};
    // Same records as in skillMap, not copies; a pointer is null when its skill has no asset.
    std::shared_ptr<SkillBaseSettings> stealth, laser, shield, emp, bomb, blitz;
    std::map<SkillId, std::shared_ptr<SkillBaseSettings>> skillMap;

    // The settings of a skill, or none.
    std::shared_ptr<SkillBaseSettings> Get(SkillId id) const;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor::Skills

namespace Velkor {
using Skills::SkillManager;
}
