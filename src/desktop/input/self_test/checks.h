#pragma once
// The test classes of the self test. Their slots run in declaration order; each stops at its first failed check.

#include <QObject>

/// Cell and header items of the typed table.
class TableWidgetUnitTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    /// A numeric combo header shows its entry texts in the current unit set; a text kind leaves them.
    void checkHeaderComboBoxItemData();
    /// A combo cell of a numeric column under several unit sets: shown text, value and look-up.
    void checkComboWithUnits();
    /// A combo cell of text entries by id, also after the entries changed.
    void checkSimpleCombo();
};

/// The number comparison.
class QvxUtilUnitTest : public QObject {
    Q_OBJECT

  private slots:
    void check_isAlmostEqual();
};

/// Values read from and shown as dimension texts.
class Qvx_H_UtilUnitTest : public QObject {
    Q_OBJECT

  private slots:
    void check_qvx_h_getDimValFromString();
    void check_qvx_h_getDimStringFromVal();
};
