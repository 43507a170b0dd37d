#pragma once
// The printers that the print spooler knows.

#include <QString>

namespace qvx::qt::platform {

/// True when the spooler lists a printer of exactly this name (case-sensitive).
bool printer_known(const QString& name);

}  // namespace qvx::qt::platform
