#pragma once
// The lines of a text and the end that closes each, as the lists read them from a file and take them appended.

#include <QString>

#include <vector>

/// A line and the end that closes it: CR LF, LF or a CR alone (a file edited elsewhere); empty for a last line without
/// one.
struct EndedLine {
    QString text;
    QString end;
};

/// The lines of `text`, each ending at CR LF, LF or a CR alone.
std::vector<EndedLine> ended_lines(const QString& text);
