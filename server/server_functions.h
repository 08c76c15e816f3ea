#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Velkor::server {

// Who calls: the signed-in account, and the address its connection comes from.
struct Caller {
    const std::string& userId;
    const std::string& address;
};

// The callable functions, by name. Each gets the caller and the parameter (none when the call
// carried none) and answers JSON data; it throws to answer an error. Room matchmaking registers
// here beside "getTime".
class ServerFunctions {
public:
    using Function = std::function<nlohmann::json(const Caller& caller, const std::optional<nlohmann::json>& param)>;

    ServerFunctions();
    void Register(const std::string& name, Function function) { functions_[name] = std::move(function); }
    const Function* Find(const std::string& name) const;

private:
    std::map<std::string, Function> functions_;
};

}  // namespace Velkor::server
