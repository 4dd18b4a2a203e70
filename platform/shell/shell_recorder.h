#pragma once

// A stand-in for the shell that records every request instead of starting
// anything. While a ShellRecorder lives, ShellExecuteA goes to it; each call's
// six arguments are copied (null texts stay distinguishable from empty ones)
// and the call returns `result`.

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
    explicit ShellRecorder(int result = ShellOpened)
        : result_(result),
          scope_([this](QWidget* owner, const char* operation, const char* file,
                        const char* parameters, const char* directory,
                        int showCommand) {
              calls_.push_back({owner, copy(operation), copy(file),
                                copy(parameters), copy(directory), showCommand});
              return result_;
          }) {}

    const std::vector<ShellCall>& calls() const { return calls_; }
    void setResult(int result) { result_ = result; }

private:
    static std::optional<std::string> copy(const char* text) {
        return text ? std::optional<std::string>(text) : std::nullopt;
    }

    int result_;
    std::vector<ShellCall> calls_;
    ScopedShellExecuteHandler scope_;
};
