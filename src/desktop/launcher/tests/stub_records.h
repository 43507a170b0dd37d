#pragma once
// What the stand-ins for the programs that the tests start (suite_program_stub.sh) record of their start.

#include <bounded_wait.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// The installed name of the suite's program `name`, which its stand-in records under.
inline QString suite_program(const char* name) {
    return QString::fromLatin1(name) + "_" QVX_RELEASE_SERIES_TEXT "_x64";
}

/// What the stand-in `program` recorded in `records`: the folder it ran in, then each of its arguments. Empty,
/// after a failure that names the program, when it has not recorded its start within the bound.
inline QStringList stub_record(const QTemporaryDir& records, const QString& program) {
    const QString name = records.filePath(program);
    EXPECT_TRUE(qvx::testing::wait_for(program.toStdString() + " to record its start",
                                       [&name] { return QFile::exists(name); }));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    lines.removeLast();
    return lines;
}
