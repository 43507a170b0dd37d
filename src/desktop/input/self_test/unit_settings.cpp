#include "self_test/unit_settings.h"

#include <qvx/q/c_api.h>

namespace qvx::h::self_test {

namespace {

constexpr int shown_unitset = 103;
constexpr int typed_unitset = 104;

int setting(int number) {
    return qvx_q_setting(&number);
}

void setSetting(int number, int value) {
    qvx_q_set_setting(&number, &value);
}

}  // namespace

UnitSettings::UnitSettings() : setting103_(setting(shown_unitset)), setting104_(setting(typed_unitset)) {}

UnitSettings::~UnitSettings() {
    setSetting(typed_unitset, setting104_);
    setSetting(shown_unitset, setting103_);
}

// The settings alone: they are what selects the unit sets, which the checks then see.
void UnitSettings::select(int unitset) {
    setSetting(typed_unitset, unitset);
    setSetting(shown_unitset, unitset);
}

}  // namespace qvx::h::self_test
