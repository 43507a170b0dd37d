// The texts in which the printed lists show diameters and lengths.

#include <quorvex/bvbs_format/as_written.h>

#include <cmath>
#include <string>

#include "document/kolt_doc.h"
#include "print/print_calls.h"
#include "reader/numbers.h"

QString CKoltDoc::FormatDiameter(int mode, const STAB_TYP& type) const {
    // A diameter the catalogue lacks is named by its diameter right-aligned in twelve places: its blanks would
    // push every column after it out of line.
    if (m_Options.m_StabnummerAlsDurchmesser)
        return type.m_Text.trimmed();
    const float diameter = type.m_Durchmesser;
    static const char* const wholeFormats[] = {"%4i", "%-4i", "%i"};
    const int form = mode == 0 || mode == 1 ? mode : 2;
    if (diameter == std::trunc(diameter))
        return kolt::printedText(diameter, wholeFormats[form]);
    // Diameters the catalogue lacks may differ past their tenths, and each has a column and a total of its own.
    const QString decimal = kolt::distinctDecimal(diameter);
    return form == 0 ? decimal.rightJustified(4) : form == 1 ? decimal.leftJustified(4) : decimal;
}

// Millimetres and decimals of metres round half up as the list's decimal was written, as in its BVBS records.
QString CKoltDoc::FormatLength(int width, double metres) const {
    if (m_Options.m_Millimeter)
        return kolt::printedText(kolt::wholeUnitsAsWritten(metres, 1000), "%" + std::to_string(width) + "i");
    const int decimals = m_Options.m_NachkommaStelle;
    const std::string format = "%" + std::to_string(width) + "." + std::to_string(decimals) + "f";
    return kolt::printedText(kolt::roundedAsWritten(metres, decimals), format);
}

QString CKoltDoc::FormatAngle(double degrees) const {
    if (m_Options.m_Millimeter)
        return QString::number(kolt::roundToInt(degrees));
    return FormatLength(1, degrees);
}

double CKoltDoc::inListUnit(double metres) const {
    return quorvex::bvbs::written_decimal(metres) * m_Options.m_Einheitenfaktor;
}

QString CKoltDoc::FormatNumber(int width, double value) const {
    return kolt::printedHalfUp(value, "%" + std::to_string(width) + "." + std::to_string(m_WeightDecimals) + "f");
}

QString CKoltDoc::FormatText(int width, const QString& text) const {
    return width < 0 ? text.leftJustified(-width) : text.rightJustified(width);
}

QString CKoltDoc::FormatAngle(int width, double degrees) const {
    return FormatAngleNumber(width, degrees) + QChar(0x00B0);
}

QString CKoltDoc::FormatAngleNumber(int width, double degrees) const {
    const std::string format = "%" + std::to_string(width) + "." + std::to_string(m_AngleDecimals) + "f";
    // Halves round away from zero as the angle was written, as lengths do: 22.5 is 23 in whole degrees. A bend of
    // nothing comes out of the geometry a hair off zero, on either side, and rounds to a zero without a sign.
    return kolt::printedText(kolt::roundedAsWritten(degrees, m_AngleDecimals), format);
}

QString CKoltDoc::FormatFixed2(int width, double value) const {
    return kolt::printedText(kolt::roundedHalfUp(value, 2), "%" + std::to_string(width) + ".2f");
}

void CKoltDoc::PrintFixed2(int width, double value) {
    m_TextBuffer = FormatFixed2(width, value);
    kolt::prtField(m_TextBuffer, width);
}

bool CKoltDoc::ExpandVersionPlaceholder(QString& text) const {
    const int at = int(text.indexOf(QStringLiteral("@V")));
    if (at < 0)
        return false;
    text = text.left(at) + m_Options.m_TextBearbeiteteMatten;
    return true;
}
