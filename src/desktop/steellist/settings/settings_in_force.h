#pragma once
// The module-wide settings a steel list read as it opened. Each list takes its own from the module INI and the
// language file beside it, so another list opened since may have put those of another folder in force.

#include <QString>

#include "settings/module_settings.h"
#include "settings/options.h"

struct KoltSettingsInForce {
    QString moduleIni;
    KoltModuleSettings settings;
    KoltModuleOptions options;
    KoltDiameterSummary diameterSummary;
};

/// The module-wide settings in force now.
KoltSettingsInForce koltSettingsInForce();

/// Puts `kept` in force again.
void putKoltSettingsInForce(const KoltSettingsInForce& kept);
