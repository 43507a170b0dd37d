// A small desktop program for the tests, one instance per program: the first start listens and opens the
// file that each later start names; a later start hands its command line to it and ends. The message
// "slow" keeps the first instance busy for 3 seconds. With QVX_TEST_HOST_WINDOW set, the first instance
// publishes a minimised window and tells after each message whether it is still minimised; the message
// "close" deletes that window, and the program goes on without it.
//   single_instance_host <program name> [arguments...]

#include <qvx/qt/application.h>
#include <qvx/qt/command_line.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Opens the first file of a later start's run string, relative to that start's folder.
void open_file_of(const QString& message) {
    QVX_QT_CommandLine command_line;
    command_line.parse(message);
    if (command_line.getFileNameCount() == 0) {
        return;
    }
    const QString path = QDir(command_line.getCurrentDir()).absoluteFilePath(command_line.getFileName());
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        say("opened:" + path + ":" + QString::fromUtf8(file.readLine()).trimmed());
    } else {
        say("missing:" + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    // The program's own command line is what follows its name.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = static_cast<int>(arguments.size());
    constexpr int one_instance_per_program = 0x100;
    constexpr int one_instance_per_document = 0x200;
    const bool per_document = qEnvironmentVariableIsSet("QVX_HOST_PER_DOCUMENT");
    QVX_QT_Application application(QString::fromLocal8Bit(argv[1]), count, arguments.data(),
                                   per_document ? one_instance_per_document : one_instance_per_program);
    if (!application.isFirstInstance(5000)) {
        say("handed over");
        return 0;
    }
    std::unique_ptr<QWidget> document;
    if (per_document && count > 1) {
        document = std::make_unique<QWidget>();
        const QString path = QFileInfo(QString::fromLocal8Bit(arguments[1])).absoluteFilePath();
        document->setWindowTitle("Host - [" + path + "]");
        QVX_QT_Application::setShownFile(document.get(), path);
        document->show();
        say("window:" + QString::number(document->winId()));
    }
    auto window = std::make_unique<QWidget>();
    if (qEnvironmentVariableIsSet("QVX_TEST_HOST_WINDOW")) {
        window->showMinimized();
        application.setActivationWindow(window.get());
        say("published:" + QString::number(window->winId(), 16));
    }
    QObject::connect(&application, &QtSingleApplication::messageReceived, [&window](const QString& message) {
        say("received:" + message);
        if (message == "slow") {
            QThread::sleep(3);
        }
        if (message == "close") {
            QApplication::setQuitOnLastWindowClosed(false);
            window.reset();
            say("closed");
            return;
        }
        open_file_of(message);
        if (qEnvironmentVariableIsSet("QVX_TEST_HOST_WINDOW")) {
            // The window is activated once every slot of the message has run.
            QTimer::singleShot(0, [&window] {
                say(!window ? QString("no window") : QString("minimised:") + (window->isMinimized() ? "yes" : "no"));
            });
        }
    });
    say("listening");
    return application.exec();
}
