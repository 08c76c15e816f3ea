#pragma once

#include "core/json/json_form.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velkor {

namespace detail {
// Reads an asset onto a fresh T; a member of the wrong type fails the whole asset.
template <typename T>
std::shared_ptr<T> ReadSettingsAsset(const engine::Resources::Asset& asset, const std::string& path) {
    auto data = std::make_shared<T>();
    try {
        FromJson(*asset.json, *data);
    } catch (const std::exception& e) {
        engine::Log::Error("[ResourceSettingsLoader:Load] {0}/{1} is malformed: {2}", path, asset.name, e.what());
        return nullptr;
    }
    return data;
}
}  // namespace detail

// Loads one settings asset, by default from "Settings/" + the asset type's name.
template <typename T>
class ResourceSettingsLoader {
public:
    std::string loadPath;
    std::shared_ptr<T> data;

    ResourceSettingsLoader() : loadPath(std::string("Settings/").append(T::kTypeName)) {}
    explicit ResourceSettingsLoader(std::string path) : loadPath(std::move(path)) {}

    bool Load() {
        auto asset = engine::Resources::Load(loadPath);
        if (asset) data = detail::ReadSettingsAsset<T>(*asset, loadPath);
        if (!asset || !data) {
            engine::Log::Error("Can't load " + loadPath + ".");
            return false;
        }
        return true;
    }

    // The asset's values, or the type's defaults when there is no asset. An asset that is there but
    // does not read is a broken installation: throws std::runtime_error naming it.
    std::shared_ptr<T> LoadOrDefault() {
        if (Load()) return data;
        if (engine::Resources::Exists(loadPath)) throw std::runtime_error("the settings asset " + loadPath + " does not read");
        return std::make_shared<T>();
    }
};

// Loads every settings asset of one type found directly under a folder.
template <typename T>
class ResourceSettingsDirLoader {
public:
    std::string loadPath;
    std::vector<std::shared_ptr<T>> data;

    ResourceSettingsDirLoader() : loadPath(std::string("Settings/") + T::kTypeName) {}
    explicit ResourceSettingsDirLoader(std::string path) : loadPath(std::move(path)) {}

    // Every asset under the folder must read: one broken file fails the whole folder, so a
    // shipped character or skill never goes missing quietly.
    bool Load() {
        data.clear();
        std::vector<std::string> unreadable;
        for (const auto& asset : engine::Resources::LoadAll(loadPath, &unreadable)) {
            if (auto item = detail::ReadSettingsAsset<T>(asset, loadPath))
                data.push_back(std::move(item));
            else
                unreadable.push_back(asset.name + ".json");
        }
        if (!unreadable.empty()) {
            engine::Log::Error("Can't load " + loadPath + "/" + unreadable.front() + ".");
            data.clear();
            return false;
        }
        if (data.empty()) {
            engine::Log::Warning("Couldn't load anything under " + loadPath + ".");
            return false;
        }
        return true;
    }
};

}  // namespace Velkor
