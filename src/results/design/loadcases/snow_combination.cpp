// Combination factors of snow by design code, country and height.

#include "snow_combination.h"

#include <algorithm>

#include "design_inputs.h"
#include "qvx/d/action_ids.h"
#include "qvx/d/action_table.h"
#include "qvx/d/ground_snow.h"

namespace qvx::d {
namespace {

// Fills the combination factors of a snow action that are still negative, by design code, country
// and site height. apply_snow_factors lets a record through only if it is snow and lacks psi0,
// psi1 or psi2, then picks one rule set, which changes the record in place. A factor of zero or
// more counts as given and is kept, except that psi1s may be raised to psi1. The European and
// Swedish rules write through Gate, which reads the shared combination state, so that state must
// be set up before.
struct Factors {
    float psi0, psi1, psi2, psi1s;
};

// The design codes that take the European rules: 0, 1 and 3 from 2000 on, 19 from 2008 on.
bool european_rules(const inputs::DesignCode& code) {
    return code.idc == 0 || ((code.idc == 1 || code.idc == 3) && code.year >= 2000) ||
           (code.idc == 19 && code.year >= 2008);
}

// A factor replaced only while it is negative, in use in the combination and without a text of the design code.
class Gate {
  public:
    // Both flag sets are read once here, so a Gate does not follow later changes of the
    // combination state.
    Gate() : flags_(combination_state().flags), texts_(inputs::action_text_flags()) {}
    void set(float& factor, int flag, float value) const {
        if (factor < 0 && (flags_ & flag) != 0 && (texts_ & flag) == 0) {
            factor = value;
        }
    }
    void set_all(ActionRecord& record, const Factors& factors) const {
        set(record.psi0, combination_flag::psi0, factors.psi0);
        set(record.psi1, combination_flag::psi1, factors.psi1);
        set(record.psi2, combination_flag::psi2, factors.psi2);
        set(record.psi1s, combination_flag::psi1s, factors.psi1s);
    }

  private:
    int flags_;
    int texts_;
};

void set_if_negative(float& factor, float value) {
    if (factor < 0) {
        factor = value;
    }
}

// A psi1s of 0 stays 0. Any other value is raised to psi1 at least: psi1 0.5 with psi1s 0.3 gives
// 0.5.
void keep_psi1s_above_psi1(ActionRecord& record) {
    if (record.psi1s != 0) {
        record.psi1s = std::max(record.psi1, record.psi1s);
    }
}

void switzerland(ActionRecord& record, float height) {
    constexpr float low_site = 100.0f;
    const int flags = combination_state().flags;
    if (height > low_site) {
        if ((flags & combination_flag::psi0) != 0 && record.psi0 < 0) {
            // At 1000 m this gives 1 - 60 / 1000 = 0.94. The lower bound 0 matters for psi2 below,
            // where 1 - 1000 / height is negative under 1000 m and would read as not given.
            record.psi0 = std::max(0.0f, 1.0f - 60.0f / height);
        }
        if ((flags & combination_flag::psi1) != 0) {
            if (record.psi1 < 0) {
                record.psi1 = std::max(0.0f, 1.0f - 250.0f / height);
            }
            if (record.psi1s > 0) {
                record.psi1s = std::max(record.psi1, record.psi1s);
            }
        }
        if ((flags & combination_flag::psi2) != 0 && record.psi2 < 0) {
            record.psi2 = std::max(0.0f, 1.0f - 1000.0f / height);
        }
        return;
    }
    set_if_negative(record.psi0, 0.88f);
    set_if_negative(record.psi1, 0.5f);
    record.psi2 = std::max(0.0f, record.psi2);
}

void sweden(ActionRecord& record) {
    float ground_load = 0;
    QDB_INI_PSNOW(ground_load);
    // The limits lie just under 3 and 2, so that a ground load of exactly 3.0 or 2.0 falls in the
    // upper class despite rounding.
    const Factors factors = ground_load > 2.99f   ? Factors{0.8f, 0.6f, 0.2f, 0.6f}
                            : ground_load > 1.99f ? Factors{0.7f, 0.4f, 0.2f, 0.4f}
                                                  : Factors{0.6f, 0.3f, 0.1f, 0.3f};
    Gate().set_all(record, factors);
    keep_psi1s_above_psi1(record);
}

void european(ActionRecord& record, const inputs::DesignCode& code) {
    constexpr float high_site = 1000.0f;
    const bool high = code.height > high_site || code.country == 47 || code.country == 354 || code.country == 358;
    const ActionTableEntry& entry = action_table(high ? action_entry::snow_high : action_entry::snow_low);
    Gate().set_all(record, {entry.psi0, entry.psi1, entry.psi2, entry.psi1s});
    keep_psi1s_above_psi1(record);
}

void by_snow_class(ActionRecord& record, int snow_class) {
    // Without a snow class nothing is replaced, and negative factors stay negative for the caller.
    if (snow_class <= 0) {
        return;
    }
    const float value = snow_class <= 3 ? 0.3f : (snow_class == 4 ? 0.5f : 0.6f);
    const Gate gate;
    gate.set(record.psi0, combination_flag::psi0, value);
    gate.set(record.psi1, combination_flag::psi1, value);
    gate.set(record.psi2, combination_flag::psi2, value);
}

void by_height(ActionRecord& record, float height) {
    constexpr float high_site = 501.0f;
    set_if_negative(record.psi0, 0.77f);
    if (height >= high_site) {
        set_if_negative(record.psi1, 0.3f);
        set_if_negative(record.psi2, 0.1f);
    } else {
        set_if_negative(record.psi1, 0.15f);
        // On a low site a missing psi2 becomes 0, while a given one is kept.
        record.psi2 = std::max(0.0f, record.psi2);
    }
}

}  // namespace

void apply_snow_factors(int action, ActionRecord& record) {
    // A negative psi1s alone does not lead to a replacement, since it is not among the factors
    // asked here.
    if (action == 0 || (record.psi0 >= 0 && record.psi1 >= 0 && record.psi2 >= 0) ||
        LF_TYPE_ENUM(record.code) != action_entry::snow) {
        return;
    }
    const inputs::DesignCode code = inputs::design_code();
    if (european_rules(code)) {
        if (code.country == 41) {
            switzerland(record, code.height);
        } else if (code.country == 46) {
            sweden(record);
        } else {
            european(record, code);
        }
    } else if (code.idc == 9) {
        by_snow_class(record, code.snow_class);
    } else if (code.idc == 13) {
        by_height(record, code.height);
    } else {
        set_if_negative(record.psi0, 0.6f);
        set_if_negative(record.psi1, 0.2f);
        record.psi2 = std::max(0.0f, record.psi2);
    }
}

}  // namespace qvx::d
