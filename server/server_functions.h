#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Velkor::server {

// The callable functions, by name. Each gets the caller's account id and the parameter (none when
// the call carried none) and answers JSON data; it throws to answer an error. Room matchmaking
// registers here beside "getTime".
class ServerFunctions {
public:
    using Function = std::function<nlohmann::json(const std::string& userId, const std::optional<nlohmann::json>& param)>;

    ServerFunctions();
    void Register(const std::string& name, Function function) { functions_[name] = std::move(function); }
    const Function* Find(const std::string& name) const;

private:
    std::map<std::string, Function> functions_;
};

}  // namespace Velkor::server
