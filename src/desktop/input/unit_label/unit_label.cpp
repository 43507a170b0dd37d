/*
 * Turns a unit number into the text a label shows: the units library's name for it, with digits
 * raised as rich text and square brackets round it on request. The overloads that take a number
 * fetch the name and end in the one that takes a text, which does the marking up.
 */
#include "qvx/h/unit_label.h"

#include "qvx/units/c_face.h"

namespace {

// The units library writes a unit's name into this much room, the terminating zero included.
constexpr int unit_text_room = 16;

}  // namespace

QVX_H_UnitLabel::QVX_H_UnitLabel(int unitNumber, QWidget* parent, bool inBrackets)
    : QLabel(dimString(unitNumber, inBrackets ? bracketed | raised : raised), parent), unitNumber_(unitNumber) {
    setFixedSize(0, 0);
}

QString QVX_H_UnitLabel::dimString(const QString& unit, int flags) {
    QString text = unit;
    // With this flag "m2" shows its 2 as a superscript, and a name that is just "o/o" becomes "%".
    if (flags & raised) {
        text.clear();
        for (const QChar c : unit) {
            if (c >= '2' && c <= '6')
                text += QStringLiteral("<sup>%1</sup>").arg(c);
            else
                text += c;
        }
        if (text == "o/o") text = "%";
    }
    return (flags & bracketed) ? maskUnit(text) : text;
}

QString QVX_H_UnitLabel::dimString(int unitNumber, int flags) {
    if (unitNumber <= 0) return QStringLiteral(" ");
    char buffer[unit_text_room];
    qvx_q_unit_text(unitNumber, 1, buffer, unit_text_room);
    return dimString(QString::fromUtf8(buffer), flags);
}

QString QVX_H_UnitLabel::dimString(int unitNumber) { return dimString(unitNumber, raised); }

QString QVX_H_UnitLabel::dimString(int unitNumber, bool inBrackets) {
    return inBrackets ? maskUnit(dimString(unitNumber, raised)) : dimString(unitNumber, raised);
}

QString QVX_H_UnitLabel::maskUnit(const QString& unit) { return QStringLiteral("[%1]").arg(unit); }
