#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace velkor::testing {

// The velkor program built beside the test programs.
inline std::filesystem::path VelkorProgram() {
    std::array<char, 4096> buf{};
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path() / "velkor";
}

// Runs a shell command; its exit code and everything it printed, on either stream.
inline std::pair<int, std::string> RunCommand(const std::string& shellCommand) {
    const std::string command = shellCommand + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Runs it with `args` (shell words, after an optional environment prefix).
inline std::pair<int, std::string> RunVelkor(const std::string& args, const std::string& environment = "") {
    return RunCommand(environment + (environment.empty() ? "" : " ") + VelkorProgram().string() + " " + args);
}

}  // namespace velkor::testing
