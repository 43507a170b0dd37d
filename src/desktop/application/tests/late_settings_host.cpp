// A program whose settings object ends after the statics made while it ran, among them those through which Qt names
// the settings files, as one held by a library's object of static lifetime does. It reads one key and,
// given a value, leaves it unwritten under "Late/Changed" as it returns; given a second, another object of static
// lifetime sets it under "Late/Later" as that object ends, after the statics made while the program ran have ended.
//   late_settings_host <program name> [<value> [<later value>]]

#include <qvx/qt/settings.h>

#include <QCoreApplication>
#include <memory>

namespace {

// Its end is registered before the program runs, so it runs after the ends of the statics made since.
std::unique_ptr<QVX_QT_Settings> settings;
QString later_value;

// Made after `settings`, so it ends before it, yet after every static made while the program ran.
struct SetsAsItEnds {
    ~SetsAsItEnds() {
        if (settings && !later_value.isNull()) {
            settings->setCommonKey("Later", later_value, "Late");
        }
    }
} sets_as_it_ends;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        return 2;
    }
    const QCoreApplication application(argc, argv);
    settings = std::make_unique<QVX_QT_Settings>(QString::fromLocal8Bit(argv[1]));
    if (argc >= 3) {
        settings->setCommonKey("Changed", QString::fromLocal8Bit(argv[2]), "Late");
    }
    if (argc == 4) {
        later_value = QString::fromLocal8Bit(argv[3]);
    }
    return settings->getIntCommonKey("Late", 0) == 1 ? 0 : 1;
}
