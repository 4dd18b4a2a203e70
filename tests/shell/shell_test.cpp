/*
 * Tests ShellExecuteA both with a replaced handler and with the real desktop implementation. For
 * the latter, FakeLauncher points PATH at a temporary folder whose xdg-open script writes down
 * each run, and the tests read those records back. Launches are detached, so tests either poll
 * until the expected number of records is there or wait a fixed time to show that nothing was
 * started. CapturedOutput collects what the process and its children print, for the cases that
 * must stay quiet.
 */
#include "platform/shell/shell.h"
#include "platform/shell/shell_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kWebSite = "https://www.corvinel.example";
constexpr const char* kMail = "mailto:support@corvinel.example";

// One run of the fake launcher: its working directory and its arguments.
struct Invocation {
    // Taken from `pwd -P`, so symbolic links are already resolved.
    std::string directory;
    std::vector<std::string> arguments;
};

// Lets failed assertions print a run readably; the brackets show where one argument ends and the
// next begins.
std::ostream& operator<<(std::ostream& out, const Invocation& run) {
    out << "xdg-open in " << run.directory << ':';
    for (const std::string& argument : run.arguments)
        out << " [" << argument << ']';
    return out;
}

// A temporary folder that PATH points at for the test's lifetime. By default
// it holds a fake `xdg-open` that records its working directory and argv,
// NUL-separated, in a file of its own under calls/ (written aside and then
// renamed, so a reader never sees half a record). PATH holds nothing else,
// which is why the script names its helpers by absolute path.
class FakeLauncher {
public:
    // The old PATH is read while the members are initialised, before the body replaces it.
    FakeLauncher() : savedPath_(qgetenv("PATH")) {
        QDir root(dir_.path());
        root.mkdir(QStringLiteral("bin"));
        root.mkdir(QStringLiteral("calls"));
        qputenv("PATH", binDir().toLocal8Bit());
    }
    // The body runs before the members are destroyed, so PATH is back in place before the
    // temporary folder is removed.
    ~FakeLauncher() { qputenv("PATH", savedPath_); }

    QString path() const { return dir_.path(); }
    QString binDir() const { return dir_.filePath(QStringLiteral("bin")); }
    QString callsDir() const { return dir_.filePath(QStringLiteral("calls")); }
    // Only builds a path inside the folder; nothing is created.
    std::string file(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Writes bin/xdg-open: `script` is the whole text, or empty for the
    // recording fake.
    void install(const std::string& script = {}, bool executable = true) const {
        QFile launcher(binDir() + QStringLiteral("/xdg-open"));
        // A fatal assertion returns from this function only. The calling test carries on, without
        // a launcher.
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        // Writing stops at the first NUL byte. The recording script holds the two characters \0 as
        // text for printf, not a NUL, so it is written whole.
        launcher.write((script.empty() ? recordingScript() : script).c_str());
        launcher.close();
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        // Without this bit the file exists but cannot be run, a case that one test needs.
        if (executable)
            mode |= QFile::ExeOwner;
        launcher.setPermissions(mode);
    }

    // Script lines that leave this run's record.
    std::string recordLines() const {
        // $$ is the process id of the script's shell, which gives each run its own file. The
        // leading dot hides the unfinished record from the directory listing in invocations(), and
        // the rename then reveals it complete. printf repeats its format for each operand, so the
        // directory and every argument end with a NUL of their own.
        return "calls='" + callsDir().toStdString() + "'\n"
               "printf '%s\\0' \"$(pwd -P)\" \"$@\" > \"$calls/.$$\"\n"
               "/bin/mv \"$calls/.$$\" \"$calls/$$\"\n";
    }

    std::string recordingScript() const { return "#!/bin/sh\n" + recordLines(); }

    std::vector<Invocation> invocations() const {
        std::vector<Invocation> runs;
        const QDir calls(callsDir());
        // The listing is sorted by file name, here the process id, so the order of the runs need
        // not be the order of the calls.
        for (const QString& name : calls.entryList(QDir::Files)) {
            QFile record(calls.filePath(name));
            if (!record.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = record.readAll();
            std::vector<std::string> fields;
            qsizetype start = 0;
            // Each field ends at a NUL; bytes after the last one would be ignored. NUL cannot
            // occur inside an argument, so spaces and newlines come through intact.
            for (qsizetype end; (end = bytes.indexOf('\0', start)) >= 0; start = end + 1)
                fields.emplace_back(bytes.constData() + start, end - start);
            if (fields.empty())
                continue;
            // The first field is the working directory and the rest are the arguments.
            runs.push_back({fields.front(), {fields.begin() + 1, fields.end()}});
        }
        return runs;
    }

    // The launcher is started detached, so its record turns up some time after
    // the call has returned: poll for it, for a bounded time.
    std::vector<Invocation> waitForInvocations(std::size_t count) const {
        // Running out of time is no error here: the records found so far are returned, and the
        // caller has to check their number.
        return pollUntil([&] { return invocations().size() >= count; },
                         std::chrono::seconds(10));
    }

    // For requests that must start nothing: give a wrongly started launcher
    // time enough to leave its record.
    std::vector<Invocation> invocationsAfterGrace() const {
        // The condition never holds, so each use costs the full half second.
        return pollUntil([] { return false; }, std::chrono::milliseconds(500));
    }

private:
    template <class Done>
    std::vector<Invocation> pollUntil(Done done, std::chrono::milliseconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until)
            QThread::msleep(10);
        // Reads once more after the loop, so a record that arrived just before the deadline is
        // still included.
        return invocations();
    }

    QTemporaryDir dir_;
    QByteArray savedPath_;
};

// Everything written to the process's standard output and error while it
// lives, at the file-descriptor level (so child processes count too).
class CapturedOutput {
public:
    CapturedOutput() {
        // Text buffered earlier must go to the real output now, or it would be counted as
        // captured.
        flushAll();
        std::FILE* sink = std::tmpfile();
        // The duplicate keeps the temporary file open after its stream is closed.
        sink_ = dup(fileno(sink));
        std::fclose(sink);
        for (int fd : {1, 2}) {
            saved_[fd - 1] = dup(fd);
            // Both descriptors are duplicates of the sink and share one file position, so output
            // and error text follow each other without overwriting.
            dup2(sink_, fd);
        }
    }
    ~CapturedOutput() { restore(); }

    std::string text() {
        // Ends the capture first: restoring flushes pending text into the sink, and only then is
        // the file read from its start.
        restore();
        std::string all;
        char buffer[256];
        lseek(sink_, 0, SEEK_SET);
        for (ssize_t n; (n = read(sink_, buffer, sizeof buffer)) > 0;)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    static void flushAll() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    void restore() {
        // A negative entry marks the capture as already ended, so the destructor does nothing
        // after text().
        if (saved_[0] < 0)
            return;
        // Has to come before the descriptors are switched back, or buffered text would escape to
        // the real output.
        flushAll();
        for (int fd : {1, 2}) {
            dup2(saved_[fd - 1], fd);
            close(saved_[fd - 1]);
            saved_[fd - 1] = -1;
        }
    }

    int sink_ = -1;
    int saved_[2] = {-1, -1};
};

// --- The replaceable implementation -------------------------------------

TEST(ShellHandler, RecorderSeesEachCallsSixArgumentsAndItsResultIsReturned) {
    FakeLauncher launcher;
    // Installed although the recorder should take each call: a call that slipped through to the
    // desktop would leave a record here.
    launcher.install();
    ShellRecorder recorder(7);
    // A made-up address that is only passed along and compared, never used as a widget by this
    // test.
    auto* owner = reinterpret_cast<QWidget*>(0x1234);

    EXPECT_EQ(ShellExecuteA(nullptr, "open", "iexplore.exe", kWebSite, nullptr, SW_SHOW), 7);
    // Changes the result of later calls only; the first one has already returned 7.
    recorder.setResult(ShellOpened);
    EXPECT_EQ(ShellExecuteA(owner, "open", kMail, "", "/tmp", 0), ShellOpened);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", kMail, nullptr, nullptr, SW_SHOW), ShellOpened);

    // Missing and empty arguments stay distinct in the record: a null pointer becomes nullopt and
    // "" stays an empty string.
    EXPECT_THAT(recorder.calls(),
                ElementsAre(ShellCall{nullptr, "open", "iexplore.exe", kWebSite, std::nullopt, 5},
                            ShellCall{owner, "open", kMail, "", "/tmp", 0},
                            ShellCall{nullptr, "open", kMail, std::nullopt, std::nullopt, 5}));
    // The real shell was not reached.
    EXPECT_THAT(launcher.invocationsAfterGrace(), IsEmpty());
}

TEST(ShellHandler, OverridesNestAndTheRealImplementationComesBack) {
    {
        ShellRecorder outer;
        {
            ShellRecorder inner;
            ShellExecuteA(nullptr, "open", "inner", nullptr, nullptr, SW_SHOW);
            EXPECT_EQ(inner.calls().size(), 1u);
        }
        ShellExecuteA(nullptr, "open", "outer", nullptr, nullptr, SW_SHOW);
        // Exactly one call, so the one made while the inner recorder was active was not passed on
        // to the outer one.
        ASSERT_EQ(outer.calls().size(), 1u);
        EXPECT_EQ(outer.calls()[0].file, "outer");
    }
    // Nothing installed any more: the previous handler is the empty one.
    ShellExecuteHandler previous = SetShellExecuteHandler({});
    EXPECT_FALSE(previous);

    // And a plain SetShellExecuteHandler hands back what it replaced.
    int calls = 0;
    // The lambda refers to the local `calls`, so it has to be uninstalled before the test ends;
    // the next SetShellExecuteHandler call does that.
    SetShellExecuteHandler([&](QWidget*, const char*, const char*, const char*,
                               const char*, int) { return ++calls; });
    EXPECT_EQ(ShellExecuteA(nullptr, "print", nullptr, nullptr, nullptr, 0), 1);
    previous = SetShellExecuteHandler({});
    ASSERT_TRUE(previous);
    // The handler handed back is still usable by itself: called directly, it counts on to 2.
    EXPECT_EQ(previous(nullptr, "open", nullptr, nullptr, nullptr, 0), 2);
}

// --- The desktop implementation -----------------------------------------

struct OpenCase {
    const char* what;
    const char* operation;
    const char* file;
    const char* parameters;
    std::string expectedArgument;
};

TEST(DesktopShell, EachOpenStartsTheLauncherWithExactlyOneArgument) {
    // The rows spell out how the argument is chosen. If the last part of the file name, after a
    // slash or backslash, is iexplore.exe in either case, the launcher gets the parameters;
    // otherwise it gets the file and the parameters are dropped. The operation is matched without
    // regard to case, but the address keeps its capitals.
    const OpenCase cases[] = {
        {"the web-site link", "open", "iexplore.exe", kWebSite, kWebSite},
        {"the mail link", "open", kMail, nullptr, kMail},
        {"browser named with a folder and in capitals", "Open",
         "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", kWebSite, kWebSite},
        {"browser under a Unix folder", "OPEN", "/opt/browser/IExplore.exe", kWebSite, kWebSite},
        {"scheme in capitals", "open", "MAILTO:Support@corvinel.example", nullptr,
         "MAILTO:Support@corvinel.example"},
        {"a file: parameters are not passed on", "open", "/srv/report.pdf", "--print now",
         "/srv/report.pdf"},
        {"a name that only ends like the browser's is a file", "open", "xiexplore.exe",
         kWebSite, "xiexplore.exe"},
        {"a folder named like the browser is no browser", "open", "iexplore.exe/index.html",
         kWebSite, "iexplore.exe/index.html"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so that a record from an earlier row cannot be counted again.
        FakeLauncher launcher;
        launcher.install();

        // Results above 32 mean success by the ShellExecute convention.
        EXPECT_GT(ShellExecuteA(nullptr, c.operation, c.file, c.parameters, nullptr, SW_SHOW), 32);

        const std::vector<Invocation> runs = launcher.waitForInvocations(1);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_THAT(runs[0].arguments, ElementsAre(c.expectedArgument));
    }
}

TEST(DesktopShell, HostileAddressArrivesAsOneUnchangedArgumentAndRunsNothing) {
    FakeLauncher launcher;
    launcher.install();
    // Each copy of this command would create its own file, ran1 to ran8, if a shell ever
    // interpreted the address. The absolute path matters because PATH holds nothing but the fake
    // launcher.
    const std::string touch = "/usr/bin/touch " + launcher.path().toStdString() + "/ran";
    const std::string address = "https://www.corvinel.example/a b?q=\"x\"&r='y'; " + touch +
                                "1 $(" + touch + "2) `" + touch + "3` | " + touch +
                                "4\n" + touch + "5 > " + touch + "6 \\ *";

    EXPECT_EQ(ShellExecuteA(nullptr, "open", "iexplore.exe", address.c_str(), nullptr, SW_SHOW),
              ShellOpened);
    const std::string mail = "mailto:support@corvinel.example?subject=$(" + touch + "7);" + touch + "8";
    EXPECT_EQ(ShellExecuteA(nullptr, "open", mail.c_str(), nullptr, nullptr, SW_SHOW), ShellOpened);

    std::vector<Invocation> runs = launcher.waitForInvocations(2);
    ASSERT_EQ(runs.size(), 2u) << ::testing::PrintToString(runs);
    std::vector<std::vector<std::string>> arguments{runs[0].arguments, runs[1].arguments};
    // Two detached launchers may finish in either order, and records are listed by process id, so
    // the order is left open.
    EXPECT_THAT(arguments, ::testing::UnorderedElementsAre(ElementsAre(address), ElementsAre(mail)));
    EXPECT_THAT(QDir(launcher.path()).entryList({QStringLiteral("ran*")}, QDir::Files), IsEmpty());
}

TEST(DesktopShell, DirectoryIsTheLaunchersWorkingDirectory) {
    FakeLauncher launcher;
    launcher.install();
    // Made canonical because the script reports its folder with links resolved; a temporary folder
    // reached through a link would otherwise compare unequal.
    const std::string directory = QDir(launcher.path()).canonicalPath().toStdString() + "/calls";

    EXPECT_EQ(ShellExecuteA(nullptr, "open", kMail, nullptr, directory.c_str(), SW_SHOW),
              ShellOpened);

    const std::vector<Invocation> runs = launcher.waitForInvocations(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].directory, directory);
}

struct RefusedCase {
    const char* what;
    const char* operation;
    const char* file;
    const char* parameters;
    const char* directory;
    int expected;
};

TEST(DesktopShell, RefusedRequestsFailAndStartNothing) {
    FakeLauncher launcher;
    launcher.install();
    const std::string missingDirectory = launcher.file("no-such-folder");
    // A wrong or missing operation gives ShellNotSupported. A missing target, or one with a
    // leading dash, gives ShellBadArgument, since xdg-open would read the dash as an option. A
    // working directory that does not exist shows up as ShellNoLauncher.
    const RefusedCase cases[] = {
        {"another operation", "print", "iexplore.exe", kWebSite, nullptr, ShellNotSupported},
        {"another operation on an address", "edit", kMail, nullptr, nullptr, ShellNotSupported},
        {"no operation", nullptr, kMail, nullptr, nullptr, ShellNotSupported},
        {"an operation that only starts with open", "openas", kMail, nullptr, nullptr,
         ShellNotSupported},
        {"no file", "open", nullptr, kWebSite, nullptr, ShellBadArgument},
        {"empty file", "open", "", nullptr, nullptr, ShellBadArgument},
        {"browser without an address", "open", "iexplore.exe", nullptr, nullptr, ShellBadArgument},
        {"browser with an empty address", "open", "iexplore.exe", "", nullptr, ShellBadArgument},
        {"an address the launcher would take as an option", "open", "iexplore.exe", "--help",
         nullptr, ShellBadArgument},
        {"a short option", "open", "iexplore.exe", "-x", nullptr, ShellBadArgument},
        {"a file the launcher would take as an option", "open", "--version", nullptr, nullptr,
         ShellBadArgument},
        {"a working directory that does not exist", "open", kMail, nullptr,
         missingDirectory.c_str(), ShellNoLauncher},
    };
    // While this object captures, messages of failed expectations land in it too and reappear in
    // the final comparison of the text.
    CapturedOutput output;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShellExecuteA(nullptr, c.operation, c.file, c.parameters, c.directory, SW_SHOW),
                  c.expected);
    }
    // The waiting comes before the text is read, so late output from a wrongly started process
    // would be seen as well.
    EXPECT_THAT(launcher.invocationsAfterGrace(), IsEmpty());
    EXPECT_EQ(output.text(), "");
}

TEST(DesktopShell, WithoutAUsableLauncherBothLinksFailQuietly) {
    struct Setup {
        const char* what;
        bool install;
        const char* script;
        bool executable;
    };
    // The last two rows differ in how starting fails: one file lacks the execute permission, the
    // other has it but names an interpreter that does not exist. An empty script text selects the
    // recording fake.
    const Setup setups[] = {
        {"no xdg-open on PATH", false, "", true},
        {"xdg-open not executable", true, "", false},
        {"xdg-open that cannot be started", true, "#!/nonexistent/interpreter\n", true},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        FakeLauncher launcher;
        if (setup.install)
            launcher.install(setup.script, setup.executable);

        CapturedOutput output;
        int web = 0;
        int mail = 0;
        EXPECT_NO_THROW({
            web = ShellExecuteA(nullptr, "open", "iexplore.exe", kWebSite, nullptr, SW_SHOW);
            mail = ShellExecuteA(nullptr, "open", kMail, nullptr, nullptr, SW_SHOW);
        });
        EXPECT_EQ(web, ShellNoLauncher);
        EXPECT_EQ(mail, ShellNoLauncher);
        EXPECT_THAT(launcher.invocationsAfterGrace(), IsEmpty());
        EXPECT_EQ(output.text(), "");
    }
}

TEST(DesktopShell, LaunchersOwnOutputIsNotPassedOn) {
    FakeLauncher launcher;
    // The record is written after both echo lines, so once it is found the output has already been
    // produced. The exit status 3 must not matter, because the result only tells whether the
    // launcher started.
    launcher.install("#!/bin/sh\n"
                     "echo 'xdg-open: no method available' >&2\n"
                     "echo 'opening'\n" +
                     launcher.recordLines() + "exit 3\n");

    CapturedOutput output;
    EXPECT_EQ(ShellExecuteA(nullptr, "open", kMail, nullptr, nullptr, SW_SHOW), ShellOpened);
    EXPECT_EQ(launcher.waitForInvocations(1).size(), 1u);
    EXPECT_EQ(output.text(), "");
}

// The call returns while the launcher is still running: the fake waits for a
// release file that the test creates only after the call has returned.
TEST(DesktopShell, CallDoesNotWaitForTheLauncher) {
    FakeLauncher launcher;
    const std::string release = launcher.file("release");
    const std::string finished = launcher.file("finished");
    // The record comes first, so the test can see that the script is running. The loop gives up
    // after 400 rounds of 0.05 s, about 20 seconds, so a failed test leaves no process waiting
    // forever.
    launcher.install(launcher.recordingScript() +
                     "i=0\n"
                     "while [ ! -e '" + release + "' ] && [ $i -lt 400 ]; do\n"
                     "  /bin/sleep 0.05; i=$((i + 1))\n"
                     "done\n"
                     "/usr/bin/touch '" + finished + "'\n");

    EXPECT_EQ(ShellExecuteA(nullptr, "open", "iexplore.exe", kWebSite, nullptr, SW_SHOW),
              ShellOpened);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(finished)));

    // Shows that the launcher really started; without this, the missing `finished` file would
    // prove nothing.
    ASSERT_EQ(launcher.waitForInvocations(1).size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(finished)));
    // Opening for writing creates the file, which lets the waiting script end.
    QFile(QString::fromStdString(release)).open(QIODevice::WriteOnly);
}

} // namespace

int main(int argc, char** argv) {
    // The program calls the shell from inside its Qt application.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Has to run while `app` is alive, since the tests reach Qt from inside it.
    return RUN_ALL_TESTS();
}
