#pragma once
// The sections and key lines of a defaults file held in a text list.

#include <QString>

class QVX_T_Liste;
class QVX_T_Zeile;

namespace qvx::t::defaults {

/// Whether `section` names the leading lines ("Quorvex" or empty).
bool is_leading_section(const QString& section);
/// Whether the line is a section header, and whether it is the header of `section`.
bool is_header(const QVX_T_Zeile* line);
bool is_header_of(const QVX_T_Zeile* line, const QString& section);
/// Whether the line is a key line of `key`; the value behind "=" into `value` when it is.
bool is_key_line(const QVX_T_Zeile* line, const QString& key, QString* value = nullptr);

/// The value of the key in the section of the list; an empty key asks whether the section exists.
bool find_value(const QVX_T_Liste& list, const QString& section, const QString& key, QString& value);
/// Sets, or with an empty value deletes, the key in the section of the list; an empty key with an empty value
/// deletes the whole section.
void change_value(QVX_T_Liste& list, const QString& section, const QString& key, const QString& value);

}  // namespace qvx::t::defaults
