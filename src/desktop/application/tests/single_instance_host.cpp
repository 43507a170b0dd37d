// A small program on QtSingleApplication for the tests: the first start listens and prints every message it
// receives; a later start hands its arguments and folder to it.
//   single_instance_host <program name> [arguments...]

#include <qvx/qt/single_application.h>

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    QStringList arguments;
    for (int index = 2; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    const QString id = QtSingleApplication::applicationInstanceId(QString::fromLocal8Bit(argv[1]), arguments);
    QtSingleApplication application(id, argc, argv);
    if (application.isRunning()) {
        const bool delivered = application.sendMessage(arguments.join(' ') + " cwd:" + QDir::currentPath());
        std::printf("%s\n", delivered ? "delivered" : "not delivered");
        return delivered ? 0 : 3;
    }
    QObject::connect(&application, &QtSingleApplication::messageReceived, [&application](const QString& message) {
        std::printf("received:%s\n", message.toUtf8().constData());
        std::fflush(stdout);
        if (message == "quit") {
            application.quit();
        }
    });
    std::printf("listening\n");
    std::fflush(stdout);
    return application.exec();
}
