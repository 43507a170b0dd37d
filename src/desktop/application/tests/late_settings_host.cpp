// A program whose settings object ends after Qt's own statics, as one held by a library's object of static
// lifetime does. It reads one key and, given a value, leaves it unwritten under "Late/Changed" as it returns.
//   late_settings_host <program name> [<value>]

#include <qvx/qt/settings.h>

#include <QCoreApplication>
#include <memory>

namespace {

// Its end is registered before Qt's statics are made, so it runs after theirs.
std::unique_ptr<QVX_QT_Settings> settings;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        return 2;
    }
    const QCoreApplication application(argc, argv);
    settings = std::make_unique<QVX_QT_Settings>(QString::fromLocal8Bit(argv[1]));
    if (argc == 3) {
        settings->setCommonKey("Changed", QString::fromLocal8Bit(argv[2]), "Late");
    }
    return settings->getIntCommonKey("Late", 0) == 1 ? 0 : 1;
}
