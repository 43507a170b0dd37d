#pragma once
// The checks of the self test, run in the order of their slots.

#include <QObject>

class QVX_QT_Util_UnitTest : public QObject {
    Q_OBJECT

  private slots:
    /// A resource without language variants is found under its own name in every language.
    void check_qrc_system();
    /// Number lists as range texts and as items of the input language.
    void check_FormattedStringFunctions();
};
