#include <gtest/gtest.h>
#include <qvx/qt/application.h>

// The tabbed dialog reads the program's settings, which only the system's application object has.
int main(int argc, char** argv) {
    QVX_QT_Application application("Task Dialog Test", argc, argv, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
