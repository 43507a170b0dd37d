#pragma once
// The lines a text export writes for what is not plain report text: a picture's line, optionally followed by
// a listing of its drawing primitives, and the program's page-head lines that the export leaves out.

#include <QString>
#include <QStringList>

class RpqNode;

/// "Picture: " and the picture's display text.
QString pictureExportLine(const RpqNode& picture);
/// One line per primitive, numbered from 1: "n: kind", for kind 6 its value in parentheses, the integers,
/// then " xyz " and the points; a text primitive (kind 13) adds its text in quotes on a line of its own.
QStringList primitiveExportLines(const RpqNode& picture);
/// Whether a line of kind 36 is the date or job line of a program's page head ("$ Dat : ", "$ Job : " from
/// the sixth character on), which the export does not write.
bool isPageHeadStamp(int kind, const QString& text);
