#include "platform/shell/shell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

ShellExecuteHandler& installedHandler() {
    static ShellExecuteHandler handler;
    return handler;
}

QString fromNarrow(const char* text) {
    return text ? QString::fromLocal8Bit(text) : QString();
}

// The file name after the last folder separator of either kind.
QString fileNameOf(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

bool namesBrowser(const QString& file) {
    return fileNameOf(file).compare(u"iexplore.exe", Qt::CaseInsensitive) == 0;
}

// xdg-open reads any argument that starts with "-" as an option and takes
// no "--" to end them; it also needs a non-empty argument.
bool launcherAccepts(const QString& argument) {
    return !argument.isEmpty() && !argument.startsWith(u'-');
}

// Starts xdg-open on `argument` without waiting for it. The launcher's own
// messages go to the null device: a desktop without a browser or mail program
// must not make the program print anything.
int startLauncher(const QString& argument, const QString& directory) {
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty())
        return ShellNoLauncher;

    QProcess process;
    process.setProgram(launcher);
    process.setArguments(QStringList{argument});
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached() ? ShellOpened : ShellNoLauncher;
}

} // namespace

int DesktopShellExecute(QWidget* /*owner*/, const char* operation, const char* file,
                        const char* parameters, const char* directory,
                        int /*showCommand*/) {
    if (!operation || QString::fromLocal8Bit(operation).compare(u"open", Qt::CaseInsensitive) != 0)
        return ShellNotSupported;

    const QString target = fromNarrow(file);
    const QString argument = namesBrowser(target) ? fromNarrow(parameters) : target;
    if (!launcherAccepts(argument))
        return ShellBadArgument;
    return startLauncher(argument, fromNarrow(directory));
}

ShellExecuteHandler SetShellExecuteHandler(ShellExecuteHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

int ShellExecuteA(QWidget* owner, const char* operation, const char* file,
                  const char* parameters, const char* directory, int showCommand) {
    // A copy: the handler may install another one while it runs.
    if (const ShellExecuteHandler handler = installedHandler())
        return handler(owner, operation, file, parameters, directory, showCommand);
    return DesktopShellExecute(owner, operation, file, parameters, directory, showCommand);
}
