#pragma once
// The variables that a QDB keeps along an axis (type-110 records under key (3, axis)): their names and units.

#include <QString>
#include <map>

/// Fills `variables` with the name and unit of each axis variable of `axis` (a name met again takes the later
/// unit); answers their number, or -1 with `variables` empty when the records could not be read (another program
/// holds the file locked, or one is damaged or cut short).
int qvx_h_getVariablesOnAxis(int database, int axis, std::map<QString, int>& variables);
