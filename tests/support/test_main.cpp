// Window tests: real widgets on the offscreen platform, driven with QTest
// events. Any QObject::connect warning fails the running test, so that a
// binding in a form definition to a missing handler cannot pass.

#include <QApplication>
#include <QByteArray>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

void FailOnConnectWarnings(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    const bool connectWarning =
        message.contains(QLatin1String("QObject::connect")) ||
        (context.category && QByteArray(context.category).startsWith("qt.core.qobject.connect"));
    if (connectWarning) ADD_FAILURE() << "connect warning: " << message.toStdString();
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qInstallMessageHandler(FailOnConnectWarnings);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
