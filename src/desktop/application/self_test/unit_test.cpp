/*
 * Checks that a resource name comes back unchanged for two language numbers, and that number lists
 * turn into the expected range texts and item lists. The list cases stand in a table that one loop
 * runs through, and the first mismatch ends that check.
 */
#include "self_test/unit_test.h"

#include <qvx/qt/formatting.h>

#include <QTest>

namespace {

struct FormattedList {
    QList<int> numbers;
    QString range;
    QStringList items;
    // Decides which result is compared first, and so which mismatch is reported, since a failed
    // QVERIFY leaves the function.
    bool items_first;
};

// Neighbouring numbers join, lone ones stay: 1, 3, 4 gives "1,3-4" and the items "1" and "(3 4
// 1)".
const FormattedList formatted_lists[] = {
    {{1, 2, 3, 5, 6}, "1-3,5-6", {"(1 3 1)", "(5 6 1)"}, false},
    {{5}, "5", {"5"}, false},
    {{1, 2, 3, 4, 7, 8, 9, 11, 12}, "1-4,7-9,11-12", {"(1 4 1)", "(7 9 1)", "(11 12 1)"}, false},
    {{1, 3, 4}, "1,3-4", {"1", "(3 4 1)"}, false},
    {{1, 2, 3, 7, 8, 10, 13}, "1-3,7-8,10,13", {"(1 3 1)", "(7 8 1)", "10", "13"}, true},
};

}  // namespace

void QVX_QT_Util_UnitTest::check_qrc_system() {
    const QString name1 = qvx_qt_getFileNameWithLang(":/betondeckung.png", 0);
    const QString name2 = qvx_qt_getFileNameWithLang(":/betondeckung.png", 1);
    QVERIFY(name1 == ":/betondeckung.png");
    QVERIFY(name1 == name2);
}

void QVX_QT_Util_UnitTest::check_FormattedStringFunctions() {
    for (const FormattedList& expected : formatted_lists) {
        const QString str = expected.range;
        const QStringList lstTest = expected.items;
        const QString range = qvx_qt_getFormattedString(expected.numbers);
        const QStringList lst = qvx_qt_getDralixGenerationList(expected.numbers);
        if (expected.items_first) {
            QVERIFY(lst == lstTest);
            QVERIFY(range == str);
        } else {
            QVERIFY(range == str);
            QVERIFY(lst == lstTest);
        }
    }
}
