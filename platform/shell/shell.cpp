#include "platform/shell/shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <algorithm>

namespace {

ShellExecuteHandler& installedHandler() {
    static ShellExecuteHandler handler;
    return handler;
}

QString fromNarrow(const char* text) { return text ? QString::fromLocal8Bit(text) : QString(); }

// The file name after the last folder separator of either kind.
QString fileNameOf(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

bool namesBrowser(const QString& file) {
    return fileNameOf(file).compare(u"iexplore.exe", Qt::CaseInsensitive) == 0;
}

// Only a well-formed absolute URL goes to the desktop. Its encoded form starts
// with the scheme's letter and holds no space or quote, so the launcher the
// desktop runs takes it as one address and never as an option.
bool isAbsoluteUrl(const QUrl& url) { return url.isValid() && !url.isRelative(); }

}  // namespace

int DesktopShellExecute(QWidget* /*owner*/, const char* operation, const char* file,
                        const char* parameters, const char* /*directory*/, int /*showCommand*/) {
    if (!operation || QString::fromLocal8Bit(operation).compare(u"open", Qt::CaseInsensitive) != 0)
        return ShellNotSupported;

    const QString target = fromNarrow(file);
    const QUrl address(namesBrowser(target) ? fromNarrow(parameters) : target, QUrl::StrictMode);
    if (!isAbsoluteUrl(address)) return ShellBadArgument;
    return QDesktopServices::openUrl(address) ? ShellOpened : ShellNoLauncher;
}

ShellExecuteHandler SetShellExecuteHandler(ShellExecuteHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

int ShellExecuteA(QWidget* owner, const char* operation, const char* file, const char* parameters,
                  const char* directory, int showCommand) {
    // A copy: the handler may install another one while it runs.
    if (const ShellExecuteHandler handler = installedHandler())
        return handler(owner, operation, file, parameters, directory, showCommand);
    return DesktopShellExecute(owner, operation, file, parameters, directory, showCommand);
}
