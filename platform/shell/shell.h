#pragma once

// The desktop shell's "open" operation.
//
// ShellExecuteA asks the desktop to open a file or an address. The program's
// links call it and ignore what it returns; the result is still documented so
// that tests (and any later caller) can tell what happened.
//
// How a request reaches the desktop (the real implementation):
//
//   * Only the operation "open" is supported (compared without regard to
//     case). Any other operation, or none, fails with ShellNotSupported and
//     opens nothing.
//   * The file "iexplore.exe" names the web browser. It is matched by its file
//     name, without regard to case, also when a folder stands before it
//     ("C:\Program Files\Internet Explorer\IEXPLORE.EXE"). That program does
//     not exist here: the parameters, the web address, are opened instead.
//   * Any other file, "mailto:" addresses included, is itself the address to
//     open; the parameters of such a request are not used.
//   * The address is handed to QDesktopServices::openUrl, which passes it to
//     the desktop's own handler for its scheme (xdg-open or a portal) and
//     does not wait for the program that handler starts.
//   * Only an address that is a valid absolute URL in the strict sense
//     (QUrl::StrictMode, with a scheme) is handed on; anything else (no text,
//     a plain file name, a text with spaces, quotes or other characters that
//     no URL holds) fails with ShellBadArgument and opens nothing. The desktop
//     therefore only ever receives one well-formed URL, which starts with its
//     scheme and so cannot be read as an option by a launcher.
//   * When the desktop has nothing that opens the address, or cannot start
//     it, the call fails with ShellNoLauncher. Nothing is shown or thrown in
//     any case (Qt may log a warning of its own).
//
//   * The owner window, the directory and the show command are accepted and
//     not used: the desktop decides where and how the opened program appears.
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
constexpr int ShellOpened = 42;        // the address was handed to the desktop
constexpr int ShellNoLauncher = 2;     // the desktop could not open the address
constexpr int ShellBadArgument = 11;   // no address, or not a valid absolute URL
constexpr int ShellNotSupported = 31;  // an operation other than "open"

int ShellExecuteA(QWidget* owner, const char* operation, const char* file, const char* parameters,
                  const char* directory, int showCommand);

// What ShellExecuteA runs. Tests install their own to see each call's six
// arguments.
using ShellExecuteHandler =
    std::function<int(QWidget* owner, const char* operation, const char* file,
                      const char* parameters, const char* directory, int showCommand)>;

// Installs `handler` and returns the one it replaces (empty while the real
// implementation is in place). An empty handler puts the real implementation
// back. Meant for the window thread, like ShellExecuteA itself.
ShellExecuteHandler SetShellExecuteHandler(ShellExecuteHandler handler);

// The real implementation, whatever handler is installed.
int DesktopShellExecute(QWidget* owner, const char* operation, const char* file,
                        const char* parameters, const char* directory, int showCommand);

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
