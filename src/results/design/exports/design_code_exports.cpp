// The forwarders of the design-code state and the boxed values.

#include <cstring>

#include "qvx/d/c_api.h"
#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"

namespace {

/// Runs `call` and answers its result, or `failed` when it throws.
template <class Call>
int guarded(Call&& call, int failed = -1) noexcept {
    try {
        return call();
    } catch (...) {
        return failed;
    }
}

std::string_view text_of(const char* text) {
    return text ? std::string_view(text, std::strlen(text)) : std::string_view();
}

}  // namespace

extern "C" {

int qvx_dlib_boxed_value(const char* section, const char* name, float* value) {
    if (!value) {
        return -1;
    }
    return guarded([&] { return qvx::d::BOXED_VALUE(text_of(section), text_of(name), *value); });
}

int qvx_dlib_qdb_get_dcclas(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_CLASS(); });
}

int qvx_dlib_qdb_get_dcntry(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_CNTRY(); });
}

int qvx_dlib_qdb_get_dcyear(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_YEAR(); });
}

int qvx_dlib_qdb_get_idcode(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_IDENT(); });
}

int qvx_dlib_qdb_get_ntcode(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_ENUM(); });
}

void qvx_dlib_ini_code(void) {
    guarded([] {
        qvx::d::QDB_INI_CODE();
        return 0;
    });
}

void qvx_dlib_ini_switch(int database) {
    guarded([&] {
        qvx::d::QDB_INI_SWITCH(database);
        return 0;
    });
}

}  // extern "C"
