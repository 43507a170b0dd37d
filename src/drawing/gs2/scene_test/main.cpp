// Shows the test scene of the 3D scene library in a window until it is closed.

#include <QApplication>

#include "qvx/gs/v2/global_context.h"
#include "qvx/log/log.h"
#include "test_window.h"

int main() {
    qvx::log::enable_console_output(qvx::log::severity_level(1));
    auto context = qvx::gs::v2::GlobalContext::create();
    {
        int argc = 0;
        char* argv[] = {nullptr};
        QApplication application(argc, argv);
        qvx::gs::v2::test_scene::TestWindow window;
        window.show();
        qvx::gs::v2::test_scene::run_until_closed(window);
        qvx::log::stop();
    }
    context.reset();
    return 0;
}
