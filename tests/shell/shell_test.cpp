/*
 * Checks ShellExecuteA at two levels: which handler a call reaches, and what the desktop
 * implementation makes of its arguments. Unless a test installs a handler that answers by itself,
 * calls run through to the real implementation, and DesktopUrls collects the URLs that Qt would
 * have opened; return codes and collected URLs are then compared. The installed handler is shared
 * by the tests, so each one that replaces it has to leave the empty handler behind. main creates
 * the Qt application before any test runs.
 */
#include "platform/shell/shell.h"
#include "tests/shell/desktop_urls.h"
#include "tests/shell/shell_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both addresses are compared with what DesktopUrls recorded, so they must be written as QUrl
// encodes them, with the scheme in lower case.
constexpr const char* kWebSite = "https://www.corvinel.example";
constexpr const char* kMail = "mailto:support@corvinel.example";

// Everything written to the process's standard output and error while it
// lives, at the file-descriptor level.
class CapturedOutput {
public:
    CapturedOutput() {
        // Text buffered earlier still belongs to the old destination; without this flush it would
        // end up in the capture.
        flushAll();
        std::FILE* sink = std::tmpfile();
        // The duplicate keeps the temporary file open after fclose(), which would otherwise delete
        // it.
        sink_ = dup(fileno(sink));
        std::fclose(sink);
        for (int fd : {1, 2}) {
            // Descriptor 1 is kept in saved_[0] and descriptor 2 in saved_[1].
            saved_[fd - 1] = dup(fd);
            dup2(sink_, fd);
        }
    }
    ~CapturedOutput() { restore(); }

    // Ends the capture for good and returns what was collected; later output goes to the real
    // destinations again. A second call returns the same text.
    std::string text() {
        restore();
        std::string all;
        char buffer[256];
        // The duplicated descriptors share one file offset, which the writes have left at the end,
        // so reading has to go back to the start.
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
        // -1 means already restored, so the destructor does nothing after text() has been called.
        if (saved_[0] < 0) return;
        // Must run while both descriptors still lead to the sink; otherwise buffered text would be
        // missing from the capture and appear on the real output.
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

TEST(ShellHandler, RecorderSeesEachCallsSixArgumentsAndPassesItOn) {
    // Needed because the recorder passes each call on to the real implementation, which would
    // otherwise reach the actual desktop.
    DesktopUrls desktop;
    ShellRecorder recorder;
    // Not a real widget: only the pointer's value is compared, and nothing on the way may
    // dereference it.
    auto* owner = reinterpret_cast<QWidget*>(0x1234);

    EXPECT_EQ(ShellExecuteA(nullptr, "open", "iexplore.exe", kWebSite, nullptr, SW_SHOW),
              ShellOpened);
    // Passes empty parameters where the other calls pass a null somewhere; the recorder must keep
    // "" and null apart.
    EXPECT_EQ(ShellExecuteA(owner, "open", kMail, "", "/tmp", 0), ShellOpened);
    EXPECT_EQ(ShellExecuteA(nullptr, "print", kMail, nullptr, nullptr, SW_SHOW), ShellNotSupported);

    // The last field is 5 where the call passed SW_SHOW.
    EXPECT_THAT(recorder.calls(),
                ElementsAre(ShellCall{nullptr, "open", "iexplore.exe", kWebSite, std::nullopt, 5},
                            ShellCall{owner, "open", kMail, "", "/tmp", 0},
                            ShellCall{nullptr, "print", kMail, std::nullopt, std::nullopt, 5}));
    EXPECT_THAT(recorder.results(), ElementsAre(ShellOpened, ShellOpened, ShellNotSupported));
    // Three calls but two URLs, since the refused "print" must not reach the desktop.
    EXPECT_THAT(desktop.opened(), ElementsAre(kWebSite, kMail));
}

TEST(ShellHandler, OverridesNestAndTheRealImplementationComesBack) {
    DesktopUrls desktop;
    {
        ShellRecorder outer;
        {
            ShellRecorder inner;
            ShellExecuteA(nullptr, "open", "https://a.example/inner", nullptr, nullptr, SW_SHOW);
            EXPECT_EQ(inner.calls().size(), 1u);
        }
        ShellExecuteA(nullptr, "open", "https://a.example/outer", nullptr, nullptr, SW_SHOW);
        // The inner recorder passes its call straight to DesktopShellExecute and not to the outer
        // one, so the outer recorder has seen just the call made after the inner one was gone.
        ASSERT_EQ(outer.calls().size(), 1u);
        EXPECT_EQ(outer.calls()[0].file, "https://a.example/outer");
    }
    // Nothing installed any more: the previous handler is the empty one.
    ShellExecuteHandler previous = SetShellExecuteHandler({});
    EXPECT_FALSE(previous);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", kMail, nullptr, nullptr, SW_SHOW), ShellOpened);

    // A handler of its own replaces the real implementation: its result is
    // returned and the desktop is not reached. SetShellExecuteHandler hands
    // back what it replaced.
    int calls = 0;
    // The lambda refers to the local variable calls, so it has to be uninstalled before the test
    // returns.
    SetShellExecuteHandler(
        [&](QWidget*, const char*, const char*, const char*, const char*, int) { return ++calls; });
    EXPECT_EQ(ShellExecuteA(nullptr, "print", nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", kMail, nullptr, nullptr, SW_SHOW), 2);
    previous = SetShellExecuteHandler({});
    ASSERT_TRUE(previous);
    // The handler handed back can still be called directly: this is its third call, so it answers
    // 3.
    EXPECT_EQ(previous(nullptr, "open", nullptr, nullptr, nullptr, 0), 3);

    // kMail is listed once, from the call made with no handler installed; the same address given
    // to the lambda must not show up.
    EXPECT_THAT(desktop.opened(),
                ElementsAre("https://a.example/inner", "https://a.example/outer", kMail));
}

// --- The desktop implementation -----------------------------------------

struct OpenCase {
    const char* what;
    const char* operation;
    const char* file;
    const char* parameters;
    const char* directory;
    // The URL in its encoded form, as DesktopUrls keeps it, which can differ from the text passed
    // in: "MAILTO:" comes back as "mailto:".
    std::string expectedUrl;
};

// When the file names the browser, with or without a folder and in any case of letters, the URL is
// taken from the parameters; in the other cases the file is itself the URL.
TEST(DesktopShell, EachOpenHandsTheDesktopExactlyOneUrl) {
    const OpenCase cases[] = {
        {"the web-site link", "open", "iexplore.exe", kWebSite, nullptr, kWebSite},
        {"the mail link", "open", kMail, nullptr, nullptr, kMail},
        {"browser named with a folder and in capitals", "Open",
         "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", kWebSite, nullptr, kWebSite},
        {"browser under a Unix folder", "OPEN", "/opt/browser/IExplore.exe", kWebSite, nullptr,
         kWebSite},
        {"scheme in capitals: Qt writes it in lower case", "open",
         "MAILTO:Support@corvinel.example", nullptr, nullptr, "mailto:Support@corvinel.example"},
        {"another address: its parameters are not used", "open",
         "https://www.corvinel.example/manual", "--print now", nullptr,
         "https://www.corvinel.example/manual"},
        {"the directory is not used, even one that does not exist", "open", kMail, nullptr,
         "/nonexistent/folder", kMail},
        {"characters a URL may hold arrive unchanged, shell ones among them", "open",
         "iexplore.exe", "https://www.corvinel.example/a;b$(c)'d'*!&e=f?g=$h#i", nullptr,
         "https://www.corvinel.example/a;b$(c)'d'*!&e=f?g=$h#i"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new one for each case, so the check below sees the URL of that case alone.
        DesktopUrls desktop;
        EXPECT_EQ(ShellExecuteA(nullptr, c.operation, c.file, c.parameters, c.directory, SW_SHOW),
                  ShellOpened);
        EXPECT_THAT(desktop.opened(), ElementsAre(c.expectedUrl));
    }
}

// A request that must fail. In the table, a wrong or null operation gives ShellNotSupported, while
// a file or address that cannot be used gives ShellBadArgument.
struct RefusedCase {
    const char* what;
    const char* operation;
    const char* file;
    const char* parameters;
    int expected;
};

TEST(DesktopShell, RefusedRequestsFailAndOpenNothing) {
    // Has to outlive cases, which holds only the pointer from its c_str().
    const std::string hostile =
        "https://www.corvinel.example/a b?q=\"x\"&r='y'; touch ran1 "
        "$(touch ran2) `touch ran3` | touch ran4\ntouch ran5 > ran6 \\ *";
    const RefusedCase cases[] = {
        {"another operation", "print", "iexplore.exe", kWebSite, ShellNotSupported},
        {"another operation on an address", "edit", kMail, nullptr, ShellNotSupported},
        {"no operation", nullptr, kMail, nullptr, ShellNotSupported},
        {"an operation that only starts with open", "openas", kMail, nullptr, ShellNotSupported},
        {"no file", "open", nullptr, kWebSite, ShellBadArgument},
        {"empty file", "open", "", nullptr, ShellBadArgument},
        {"browser without an address", "open", "iexplore.exe", nullptr, ShellBadArgument},
        {"browser with an empty address", "open", "iexplore.exe", "", ShellBadArgument},
        {"an address without a scheme", "open", "iexplore.exe", "www.corvinel.example",
         ShellBadArgument},
        {"a mail address without mailto:", "open", "support@corvinel.example", nullptr,
         ShellBadArgument},
        {"a plain file name", "open", "/srv/report.pdf", nullptr, ShellBadArgument},
        {"a name that only ends like the browser's is no browser", "open", "xiexplore.exe",
         kWebSite, ShellBadArgument},
        {"a folder named like the browser is no browser", "open", "iexplore.exe/index.html",
         kWebSite, ShellBadArgument},
        {"an address a launcher would take as an option", "open", "iexplore.exe", "--help",
         ShellBadArgument},
        {"a short option", "open", "iexplore.exe", "-x", ShellBadArgument},
        {"a file a launcher would take as an option", "open", "--version", nullptr,
         ShellBadArgument},
        {"a scheme that starts with a dash", "open", "-x:y", nullptr, ShellBadArgument},
        {"a space would make a second argument", "open", "iexplore.exe",
         "https://www.corvinel.example/a b", ShellBadArgument},
        {"quotes, commands, pipes and a new line", "open", "iexplore.exe", hostile.c_str(),
         ShellBadArgument},
        {"a backquote, which a lenient parser would escape", "open",
         "https://www.corvinel.example/a`b", nullptr, ShellBadArgument},
        {"a stray percent sign, which a lenient parser would escape", "open",
         "mailto:support@corvinel.example?subject=100%", nullptr, ShellBadArgument},
    };
    DesktopUrls desktop;
    // Covers the whole table. GoogleTest reports a mismatch in the loop on standard output, so
    // that report is captured too and shows up when the last check compares the text.
    CapturedOutput output;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShellExecuteA(nullptr, c.operation, c.file, c.parameters, nullptr, SW_SHOW),
                  c.expected);
    }
    EXPECT_THAT(desktop.opened(), IsEmpty());
    // Nothing reached Qt either, which would have logged that it cannot open it.
    EXPECT_EQ(output.text(), "");
}

// No DesktopUrls here: the requests go on to Qt's own way of opening a URL, which must find no
// launcher.
TEST(DesktopShell, WithoutADesktopBothLinksFailQuietly) {
    WithoutDesktop noDesktop;
    // Declared outside the EXPECT_NO_THROW block so that the results can be checked after it.
    int web = 0;
    int mail = 0;
    EXPECT_NO_THROW({
        web = ShellExecuteA(nullptr, "open", "iexplore.exe", kWebSite, nullptr, SW_SHOW);
        mail = ShellExecuteA(nullptr, "open", kMail, nullptr, nullptr, SW_SHOW);
    });
    EXPECT_EQ(web, ShellNoLauncher);
    EXPECT_EQ(mail, ShellNoLauncher);
}

}  // namespace

int main(int argc, char** argv) {
    // The program calls the shell from inside its Qt application; the tests
    // never need a real desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reads QT_QPA_PLATFORM while it is constructed, so the variable is set beforehand; a platform
    // already named in the environment is kept.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
