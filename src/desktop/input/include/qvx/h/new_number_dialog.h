#pragma once

#include <qvx/qt/dialog.h>

#include <set>

class QVX_H_LineEdit;

/// Asks for a new positive whole number that is not yet used (a new load case, a new object number), from 1
/// to `maxNumber` (below 1: to the largest int). A used number or a number out of range keeps the dialog open
/// with its message.
class QVX_H_NewNumberDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// `proposed` -99999 proposes the smallest unused number from 1, or 1 when none is left up to `maxNumber`.
    QVX_H_NewNumberDialog(const QString& caption, const std::set<int>& usedNumbers, int maxNumber, int proposed,
                          QWidget* parent = nullptr);
    QVX_H_NewNumberDialog(const QString& caption, const std::set<int>& usedNumbers, int maxNumber,
                          QWidget* parent = nullptr);
    ~QVX_H_NewNumberDialog() override;

    /// Runs the dialog; the number chosen, or -99999 when it was cancelled.
    static int getNewNumber(const QString& caption, const std::set<int>& usedNumbers, int maxNumber, int proposed,
                            QWidget* parent = nullptr);
    static int getNewNumber(const QString& caption, const std::set<int>& usedNumbers, int maxNumber,
                            QWidget* parent = nullptr);

    /// The field's value as a whole number.
    int getNumber() const;

  public slots:
    void accept() override;

  private:
    static int proposal(const std::set<int>& usedNumbers, int maxNumber);

    QVX_H_LineEdit* edit_ = nullptr;
    std::set<int> usedNumbers_;
};
