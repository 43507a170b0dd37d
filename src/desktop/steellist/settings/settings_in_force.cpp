// Keeping a list's module-wide settings and putting them in force again for its later commands and its close.

#include "settings/settings_in_force.h"

#include "plugin/kolt_globals.h"

KoltSettingsInForce koltSettingsInForce() {
    return {QVX_KoltGlobals::instance()->moduleIni, koltModuleSettings(), koltModuleOptions(), koltDiameterSummary()};
}

void putKoltSettingsInForce(const KoltSettingsInForce& kept) {
    QVX_KoltGlobals::instance()->moduleIni = kept.moduleIni;
    koltModuleSettings() = kept.settings;
    koltModuleOptions() = kept.options;
    koltDiameterSummary() = kept.diameterSummary;
}
