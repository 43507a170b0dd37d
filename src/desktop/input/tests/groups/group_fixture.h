#pragma once
// A result database of element groups, made by Python from the documented record layout, opened under a
// core-library index for the life of a test.

#include <bounded_wait.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "qvx/q/c_api.h"
#include "qvx/q/testkit/fresh_process.h"

/// The output of the record script in `mode` ("write" or "read") on `file`.
inline QString run_group_script(const QString& mode, const QString& file) {
    QProcess python;
    python.start("python3", {QStringLiteral(QVX_GROUP_SCRIPT), mode, file});
    EXPECT_TRUE(qvx::testing::ends(python, "the group script"));
    return QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
}

/// Heads of groups 1 ("Piers", 10000 to 19999) and 2 ("Deck", from 20000), kinds 100 and 200 of group 1, and
/// secondary group 3 ("Bearings", flags 0x12).
struct GroupFixture {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QString file = folder.filePath("groups.qdb");
    int index = -1;

    GroupFixture() {
        run_group_script("write", file);
        index = qvx_qdb_init(file.toUtf8().constData(), 99);
    }
    ~GroupFixture() { qvx_qdb_close(index); }

    /// The records of key 11/0 as Python reads them from the file, one line each.
    QStringList storedGroups() {
        qvx_qdb_flush(index);
        return run_group_script("read", file).split('\n', Qt::SkipEmptyParts);
    }
};
