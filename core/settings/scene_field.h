#pragma once

#include "core/json/json_form.h"

#include <string>

namespace Velkor {

// A reference to a scene as settings assets store it; scene loading is given its path.
struct SceneField {
    std::string sceneName;
    std::string scenePath;

    const std::string& SceneName() const { return sceneName; }
    const std::string& ScenePath() const { return scenePath; }
    operator const std::string&() const { return scenePath; }
};
VELKOR_RECORD(SceneField, sceneName, scenePath)

}  // namespace Velkor
