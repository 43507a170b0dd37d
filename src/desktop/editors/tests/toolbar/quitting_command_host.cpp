// A program whose one tool bar button tells the application to quit and then, with the argument "fails", throws;
// it clicks the button itself once its event loop runs. Never installed.

#include "mesa_driver.h"

#include <qvx/editors/toolbar.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QApplication application(argc, argv);
    const bool fails = argc > 1 && std::strcmp(argv[1], "fails") == 0;
    QWidget window;
    auto* toolbar = new qvx::qt::Toolbar(&window, qvx::qt::Horizontal);
    QPushButton* quitting = toolbar->addButtonWithText(
        "quit", "q", "Quit",
        [fails] {
            QApplication::quit();
            if (fails) {
                throw std::runtime_error("not saved");
            }
        },
        0);
    window.show();
    QTimer::singleShot(0, quitting, [quitting] { QTest::mouseClick(quitting, Qt::LeftButton); });
    return QApplication::exec();
}
