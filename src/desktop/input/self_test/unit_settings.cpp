#include "self_test/unit_settings.h"

#include <qvx/q/c_api.h>

#include "qvx/units/c_face.h"

namespace qvx::h::self_test {

namespace {

constexpr int unit_setting_a = 103;
constexpr int unit_setting_b = 104;

int setting(int number) {
    return qvx_q_setting(&number);
}

void setSetting(int number, int value) {
    qvx_q_set_setting(&number, &value);
}

}  // namespace

UnitSettings::UnitSettings()
    : setting103_(setting(unit_setting_a)), setting104_(setting(unit_setting_b)), unitset_(qvx_get_unitset()) {}

UnitSettings::~UnitSettings() {
    setSetting(unit_setting_b, setting104_);
    setSetting(unit_setting_a, setting103_);
    qvx_set_unitset(unitset_);
}

void UnitSettings::select(int unitset) {
    setSetting(unit_setting_b, unitset);
    setSetting(unit_setting_a, unitset);
    qvx_set_unitset(unitset);
}

}  // namespace qvx::h::self_test
