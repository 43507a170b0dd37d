/*
 * Runs the three test classes in turn, each with a log of its own, in the folder named by an
 * argument or else the temporary folder, and answers 0 only when all passed.
 */
#include <QObject>

#include "qvx/h/self_test.h"
#include "self_test/checks.h"
#include "self_test/test_runner.h"
#include "self_test/unit_settings.h"

namespace {

const QString folder_switch = QStringLiteral("logpath:");

// The last argument that holds the switch, without it; empty when none does.
QString requestedFolder(const QStringList& arguments) {
    QString folder;
    for (const QString& argument : arguments) {
        // Case is ignored in both the match and the removal: "LogPath:/tmp/a" gives "/tmp/a".
        if (argument.contains(folder_switch, Qt::CaseInsensitive)) {
            folder = QString(argument).remove(folder_switch, Qt::CaseInsensitive);
        }
    }
    return folder;
}

}  // namespace

namespace qvx::h {

int qvx_unittests(const QStringList& arguments) {
    const self_test::UnitSettings restored;
    const QString folder = self_test::logFolder(requestedFolder(arguments));
    // The class list holds bare pointers to these objects, so they must live until runClasses
    // returns.
    TableWidgetUnitTest tables;
    QvxUtilUnitTest comparison;
    Qvx_H_UtilUnitTest dimensions;
    return self_test::runClasses({{&tables, QStringLiteral("TableWidgetUnitTest.log")},
                                  {&comparison, QStringLiteral("QvxUtilUnitTest.log")},
                                  {&dimensions, QStringLiteral("Qvx_H_UtilUnitTest.log")}},
                                 QStringLiteral("UNITTEST"), folder);
}

}  // namespace qvx::h
