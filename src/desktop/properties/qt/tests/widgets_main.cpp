#include <gtest/gtest.h>

#include <QApplication>

#include "mesa_driver.h"
#include "qt_tests.h"

namespace {

// Without a window manager the X server refuses a request for the focus that comes before the window is
// mapped, more often on a busy machine; Qt reports that as an X error, which says nothing of the widgets.
bool is_refused_focus_request(const QMessageLogContext& context, const QString& message) {
    return qstrcmp(context.category, "qt.qpa.xcb") == 0 && message.contains(QLatin1String("(SetInputFocus)"));
}

// Any other warning Qt reports while a test runs fails that test.
void fail_on_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !is_refused_focus_request(context, message)) {
        ADD_FAILURE() << "Qt reported: " << message.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    QApplication application(argc, argv);
    qInstallMessageHandler(fail_on_warnings);
    return qvx::testing::run_qt_tests(argc, argv);
}
