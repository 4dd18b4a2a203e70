#pragma once

// Stand-ins for the desktop behind QDesktopServices::openUrl.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// While it lives, QDesktopServices::openUrl hands every URL of the given
// schemes to this object instead of the desktop, so nothing is started. Each
// URL is kept in its encoded form: the text a desktop launcher would receive.
class DesktopUrls : public QObject {
    Q_OBJECT

public:
    explicit DesktopUrls(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                QStringLiteral("mailto")});
    ~DesktopUrls() override;

    const std::vector<std::string>& opened() const { return opened_; }

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
    std::vector<std::string> opened_;
};

// While it lives, the desktop has no way to open anything: no program on PATH
// (so no xdg-open and no browser), no browser named by BROWSER or
// DEFAULT_BROWSER, and no snap sandbox whose portal could take the URL. On
// the offscreen platform Qt opens nothing anyway; this keeps it so on others.
class WithoutDesktop {
public:
    WithoutDesktop();
    ~WithoutDesktop();

    WithoutDesktop(const WithoutDesktop&) = delete;
    WithoutDesktop& operator=(const WithoutDesktop&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};
