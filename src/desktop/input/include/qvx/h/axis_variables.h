#pragma once
// The variables that a QDB keeps along an axis (type-110 records under key (3, axis)): their names.

#include <QString>
#include <map>

/// Fills `variables` with the name of each axis variable of `axis`, once however many segments and elements it
/// has, and the unit 0 (none): the records give a segment's kind and element index, not its unit. Answers their
/// number, or -1 with `variables` empty when the records could not be read (another program holds the file
/// locked, or one is damaged or cut short).
int qvx_h_getVariablesOnAxis(int database, int axis, std::map<QString, int>& variables);
