// The forwarders of the design-code state and the boxed values.

#include <cstring>

#include "guarded.h"
#include "qvx/d/c_api.h"
#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"

namespace {

using qvx::d::exports::guarded;
using qvx::d::exports::guarded_void;

/// What a query answers when its routine throws.
constexpr int failed = -1;
/// What a design value answers when its routine throws (the QDB's boxed values cannot be read): never -1, which
/// is the INI's answer for a key it does not hold.
constexpr int value_unread = -4;

std::string_view text_of(const char* text) {
    return text ? std::string_view(text, std::strlen(text)) : std::string_view();
}

}  // namespace

extern "C" {

int qvx_dlib_boxed_value(const char* section, const char* name, float* value) {
    if (!value) {
        return failed;
    }
    return guarded([&] { return qvx::d::BOXED_VALUE(text_of(section), text_of(name), *value); }, value_unread);
}

int qvx_dlib_qdb_get_dcclas(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_CLASS(); }, failed);
}

int qvx_dlib_qdb_get_dcntry(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_CNTRY(); }, failed);
}

int qvx_dlib_qdb_get_dcyear(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_YEAR(); }, failed);
}

int qvx_dlib_qdb_get_idcode(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_IDENT(); }, failed);
}

int qvx_dlib_qdb_get_ntcode(void) {
    return guarded([] { return qvx::d::INQUIRE_QDB_DC_ENUM(); }, failed);
}

void qvx_dlib_ini_code(void) {
    guarded_void([] { qvx::d::QDB_INI_CODE(); });
}

void qvx_dlib_ini_switch(int database) {
    guarded_void([&] { qvx::d::QDB_INI_SWITCH(database); });
}

}  // extern "C"
