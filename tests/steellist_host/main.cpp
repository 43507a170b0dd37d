// A host of the steel-list module for tests: it loads the module as the report browser does, starts it with a
// command line, opens and closes the lists it is given and ends the module, printing each answer and every
// message the module shows.
//
//   steellist_host_26_x64 "<module command line>" list.klt ...

#include <QApplication>
#include <QTextStream>

#include "pgrview/kolt_plugin.h"
#include "qvx/t/user_dialogs.h"

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

/// Prints the messages and answers every box with OK, every file dialog with nothing and every choice with
/// the one it offers first.
class PrintingDialogs final : public QVX_T_UserDialogs {
  public:
    Answer message(const QString& text, Buttons) override {
        out() << "message: " << text << Qt::endl;
        return Accepted;
    }
    QStringList chooseFiles(const QVX_T_FileRequest&) override { return {}; }
    int choose(const QVX_T_ChoiceRequest& request) override {
        out() << "choice: " << request.choices.value(request.proposed) << Qt::endl;
        return request.proposed;
    }
};

void answer(const QString& call, bool result) {
    out() << call << ": " << (result ? "true" : "false") << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    PrintingDialogs dialogs;
    qvx_t_setUserDialogs(&dialogs);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    KOLT_Plugin* plugin = getPgrKoltPlugin(steelListModulePath());
    if (!plugin) {
        out() << "no steel-list module" << Qt::endl;
        return 1;
    }
    const bool started = plugin->initialize(arguments.value(0, QStringLiteral("-kolt:26")));
    answer(QStringLiteral("initialize"), started);
    if (started) {
        for (const QString& list : arguments.mid(1)) {
            answer(QStringLiteral("openFile ") + list, plugin->openFile(list));
            answer(QStringLiteral("closeFile ") + list, plugin->closeFile(list));
        }
    }
    answer(QStringLiteral("terminate"), plugin->terminate());
    qvx_t_setUserDialogs(nullptr);
    return 0;
}
