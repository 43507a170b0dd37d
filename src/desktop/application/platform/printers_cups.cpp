#include <QPrinterInfo>

#include "platform/printers.h"

namespace qvx::qt::platform {

bool printer_known(const QString& name) {
    return QPrinterInfo::availablePrinterNames().contains(name, Qt::CaseSensitive);
}

}  // namespace qvx::qt::platform
