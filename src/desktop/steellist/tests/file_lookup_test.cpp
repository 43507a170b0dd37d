/*
 * Builds a small tree in a temporary folder and asks lookUpFile for paths that differ from it in
 * case, slash direction or wildcards. Each row pairs a request with the path expected back, both
 * relative to that folder. An empty expectation means that nothing may be found, which includes a
 * folder.
 */
#include "plugin/file_lookup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FileLookup, FindsWindowsStylePathsWithoutRegardToCase) {
    QTemporaryDir folder;
    const QString root = folder.path();
    QDir().mkpath(root + "/Proj/Sub");
    // Some names are decoys: q1.klt would match if "[1]" were read as a character set, and p!.klt
    // and r0b.klt match the wildcard requests that must return p*.klt and r?b.klt.
    for (const char* name : {"/Proj/Sub/DIN_1045.INI", "/Proj/Sub/kolt.000", "/Proj/a.klt", "/Proj/q1.klt",
                             "/Proj/Q[1].klt", "/Proj/[x].mdb", "/Proj/p!.klt", "/Proj/p*.klt", "/Proj/r0b.klt",
                             "/Proj/r?b.klt", "/Proj/{s}.klt", "/Proj/Ü.klt", "/Proj/straße.klt"}) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"/Proj/Sub/DIN_1045.INI", "/Proj/Sub/DIN_1045.INI"},
        {"\\proj\\SUB\\din_1045.ini", "/Proj/Sub/DIN_1045.INI"},
        {"/Proj/Sub/Kolt.000", "/Proj/Sub/kolt.000"},
        {"/proj/sub/*.ini", "/Proj/Sub/DIN_1045.INI"},
        {"/Proj/Sub/../a.KLT", "/Proj/Sub/../a.klt"},
        {"/Proj/Sub", ""},
        {"/Proj/Sub/missing.ini", ""},
        // Only "*" and "?" are wildcards: a "[" is a character of the name.
        {"/proj/q[1].KLT", "/Proj/Q[1].klt"},
        {"/proj/q[1]*", "/Proj/Q[1].klt"},
        {"/proj/[X].MDB", "/Proj/[x].mdb"},
        {"/proj/[aq]1.klt", ""},
        {"/Other/a.klt", ""},
        // A name that holds a wildcard character and names a file is that file, not another the wildcard matches.
        {"/proj/P*.KLT", "/Proj/p*.klt"},
        {"/proj/R?B.klt", "/Proj/r?b.klt"},
        {"/proj/{S}.klt", "/Proj/{s}.klt"},
        {"/proj/ü.KLT", "/Proj/Ü.klt"},
        {"/proj/STRASSE.klt", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.asked);
        QString asked = QString::fromUtf8(test.asked);
        // The leading separator picks the one placed after the root, so a backslash request stays
        // in Windows style.
        asked.replace(0, 1, asked.startsWith('\\') ? root + "\\" : root + "/");
        const QString expected = *test.found ? root + QString::fromUtf8(test.found) : QString();
        EXPECT_EQ(lookUpFile(asked), expected);
    }
    EXPECT_EQ(lookUpFile(QString()), QString());
}

}  // namespace
