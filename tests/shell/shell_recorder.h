#pragma once

// Records every request to the shell and then lets the real shell carry it
// out. While a ShellRecorder lives, ShellExecuteA goes to it; each call's six
// arguments are copied (null texts stay distinguishable from empty ones),
// passed on to DesktopShellExecute, and its result is kept and returned.
// Together with DesktopUrls a test sees both what the program asked of the
// shell and what reached the desktop.

#include "platform/shell/shell.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct ShellCall {
    QWidget* owner = nullptr;
    std::optional<std::string> operation;
    std::optional<std::string> file;
    std::optional<std::string> parameters;
    std::optional<std::string> directory;
    int showCommand = 0;

    friend bool operator==(const ShellCall&, const ShellCall&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShellCall& call) {
    auto text = [&out](const std::optional<std::string>& value) -> std::ostream& {
        return value ? out << '"' << *value << '"' : out << "null";
    };
    out << "ShellExecuteA(" << static_cast<const void*>(call.owner) << ", ";
    text(call.operation) << ", ";
    text(call.file) << ", ";
    text(call.parameters) << ", ";
    text(call.directory) << ", ";
    return out << call.showCommand << ')';
}

class ShellRecorder {
public:
    ShellRecorder()
        : scope_([this](QWidget* owner, const char* operation, const char* file,
                        const char* parameters, const char* directory, int showCommand) {
              calls_.push_back({owner, copy(operation), copy(file), copy(parameters),
                                copy(directory), showCommand});
              const int result =
                  DesktopShellExecute(owner, operation, file, parameters, directory, showCommand);
              results_.push_back(result);
              return result;
          }) {}

    const std::vector<ShellCall>& calls() const { return calls_; }
    // What the real shell answered, call by call.
    const std::vector<int>& results() const { return results_; }

private:
    static std::optional<std::string> copy(const char* text) {
        return text ? std::optional<std::string>(text) : std::nullopt;
    }

    std::vector<ShellCall> calls_;
    std::vector<int> results_;
    ScopedShellExecuteHandler scope_;
};
