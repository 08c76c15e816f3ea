#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The parameters of a model's animation: named triggers, bools and floats that the model's own
// procedural animation reads (bank, thrusters, dissolve). A trigger stays set until it is taken.
class Animator {
public:
    void SetTrigger(std::string_view name) { Set(triggers_, name, true); }
    void ResetTrigger(std::string_view name) { Set(triggers_, name, false); }
    // True once per SetTrigger: the animation that reacts takes it.
    bool TakeTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return Get(triggers_, name, false); }

    void SetBool(std::string_view name, bool value) { Set(bools_, name, value); }
    bool GetBool(std::string_view name) const { return Get(bools_, name, false); }
    void SetFloat(std::string_view name, float value) { Set(floats_, name, value); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const { return Get(floats_, name, fallback); }

private:
    template <typename V>
    static void Set(std::vector<std::pair<std::string, V>>& list, std::string_view name, V value) {
        for (auto& [n, v] : list)
            if (n == name) {
                v = value;
                return;
            }
        list.emplace_back(std::string(name), value);
    }
    template <typename V>
    static V Get(const std::vector<std::pair<std::string, V>>& list, std::string_view name, V fallback) {
        for (const auto& [n, v] : list)
            if (n == name) return v;
        return fallback;
    }

    std::vector<std::pair<std::string, bool>> triggers_;
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
