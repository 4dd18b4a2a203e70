/*
 * Both classes change process-wide state in their constructor and undo it in their destructor: one
 * the URL handlers of QDesktopServices, the other environment variables.
 */
#include "tests/shell/desktop_urls.h"

#include <QDesktopServices>

DesktopUrls::DesktopUrls(QStringList schemes) : schemes_(std::move(schemes)) {
    // Qt calls the handler by name, so open must stay a slot taking a QUrl.
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopUrls::~DesktopUrls() {
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void DesktopUrls::open(const QUrl& url) { opened_.push_back(url.toEncoded().toStdString()); }

WithoutDesktop::WithoutDesktop() {
    for (const char* name : {"PATH", "BROWSER", "DEFAULT_BROWSER", "SNAP"}) {
        // nullopt marks a variable that was unset, as opposed to empty, so the destructor removes
        // it again.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
        qunsetenv(name);
    }
    qputenv("PATH", "/nonexistent");
}

WithoutDesktop::~WithoutDesktop() {
    for (const auto& [name, value] : saved_) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}
