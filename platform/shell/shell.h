#pragma once

// The desktop shell's "open" operation.
//
// ShellExecuteA asks the desktop to open a file or an address. The program's
// links call it and ignore what it returns; the result is still documented so
// that tests (and any later caller) can tell what happened.
//
// How a request reaches the desktop on Linux (the real implementation):
//
//   * Only the operation "open" is supported (compared without regard to
//     case). Any other operation, or none, fails with ShellNotSupported and
//     starts nothing.
//   * The file "iexplore.exe" names the web browser. It is matched by its file
//     name, without regard to case, also when a folder stands before it
//     ("C:\Program Files\Internet Explorer\IEXPLORE.EXE"). That program does
//     not exist here; the desktop's browser launcher `xdg-open` is started
//     with the parameters as its one argument.
//   * Any other file, "mailto:" addresses included, is handed to `xdg-open`
//     as its one argument. `xdg-open` accepts exactly one argument, so the
//     parameters of such a request are not passed on.
//   * `xdg-open` is looked up on PATH at each call and started detached, with
//     an argument list (never through a shell) and with its standard input,
//     output and error tied to the null device. The call never waits for the
//     started program.
//   * `xdg-open` takes no "--" and reads every argument that starts with "-"
//     as an option, so such an argument (and an empty or missing one) is
//     refused with ShellBadArgument and nothing is started.
//   * When `xdg-open` is not on PATH or cannot be started, the call fails with
//     ShellNoLauncher. Nothing is shown, printed or thrown in any case.
//
//   * The directory, when given, is the launcher's working directory; the
//     show command is accepted and not used (the desktop decides how the
//     started program's window appears).
//
// The texts are narrow strings in the local 8-bit encoding; null stands for
// "none".

#include <functional>
#include <utility>

class QWidget;

// Show command: activate the started program's window and show it at its
// current size and position.
constexpr int SW_SHOW = 5;

// Results. Success is any value greater than 32; failures are 32 or less.
constexpr int ShellOpened = 42;       // the request was handed to the launcher
constexpr int ShellNoLauncher = 2;    // xdg-open missing or could not start
constexpr int ShellBadArgument = 11;  // no file, or an argument refused
constexpr int ShellNotSupported = 31; // an operation other than "open"

int ShellExecuteA(QWidget* owner, const char* operation, const char* file,
                  const char* parameters, const char* directory,
                  int showCommand);

// What ShellExecuteA runs. Tests install their own to see each call's six
// arguments without starting anything.
using ShellExecuteHandler =
    std::function<int(QWidget* owner, const char* operation, const char* file,
                      const char* parameters, const char* directory,
                      int showCommand)>;

// Installs `handler` and returns the one it replaces (empty while the real
// implementation is in place). An empty handler puts the real implementation
// back. Meant for the window thread, like ShellExecuteA itself.
ShellExecuteHandler SetShellExecuteHandler(ShellExecuteHandler handler);

// The real implementation, whatever handler is installed.
int DesktopShellExecute(QWidget* owner, const char* operation,
                        const char* file, const char* parameters,
                        const char* directory, int showCommand);

// Installs a handler for the lifetime of the object and puts the previous
// one back afterwards.
class ScopedShellExecuteHandler {
public:
    explicit ScopedShellExecuteHandler(ShellExecuteHandler handler)
        : previous_(SetShellExecuteHandler(std::move(handler))) {}
    ~ScopedShellExecuteHandler() { SetShellExecuteHandler(std::move(previous_)); }

    ScopedShellExecuteHandler(const ScopedShellExecuteHandler&) = delete;
    ScopedShellExecuteHandler& operator=(const ScopedShellExecuteHandler&) = delete;

private:
    ShellExecuteHandler previous_;
};
