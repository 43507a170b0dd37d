#pragma once

#include <QLabel>
#include <QString>

/// A label that shows the unit of a value beside it, as rich text ("m<sup>2</sup>"). It starts with a fixed
/// size of 0 by 0 pixels: whoever shows it gives it its size.
class QVX_H_UnitLabel : public QLabel {
    Q_OBJECT
  public:
    /// Flags of the unit texts.
    static constexpr int bracketed = 1;  ///< enclose in square brackets
    static constexpr int raised = 2;     ///< raise the digits 2 to 6 and show "o/o" as "%"

    /// The unit `unitNumber` (0 and below: none) with raised digits, and in brackets when `inBrackets`.
    QVX_H_UnitLabel(int unitNumber, QWidget* parent, bool inBrackets = false);

    int unitNumber() const { return unitNumber_; }

    /// `unit` with the digits 2 to 6 as superscripts and "o/o" as "%" (flag `raised`), in brackets (flag
    /// `bracketed`).
    static QString dimString(const QString& unit, int flags);
    /// The name of the unit in the current unit set, formatted as above; a single blank for 0 and below.
    static QString dimString(int unitNumber, int flags);
    static QString dimString(int unitNumber);
    static QString dimString(int unitNumber, bool inBrackets);
    /// "[unit]".
    static QString maskUnit(const QString& unit);

  private:
    int unitNumber_;
};
