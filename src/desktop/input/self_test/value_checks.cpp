// The number comparison and the dimension text checks.

#include <qvx/units/c_face.h>

#include "qvx/h/dialog_values.h"
#include "qvx/h/self_test.h"
#include "self_test/checks.h"
#include "self_test/unit_settings.h"
#include "self_test/verify.h"

// Named as the unit tests are known, whichever folder the tree was built in.
#define CHECK(expression) QVX_H_SELF_CHECK("unittests", expression)

namespace {

constexpr int length = 1001;

// Answers for the unit set selected at the time of the call, so call it after select().
int decimalsOfLength() {
    return qvx_get_unit_decimals(length, 1);
}

}  // namespace

void QvxUtilUnitTest::check_isAlmostEqual() {
    CHECK(isAlmostEqual(5.0, 5.0));
    CHECK(!isAlmostEqual(5.0, 5.0002));
    // With 3 digits the bound is 10^-3, and the difference of 0.0002 lies below it.
    CHECK(isAlmostEqual(5.0, 5.0002, 3));
    // At 0 digits the whole parts are compared, not the difference: both truncate to 5.
    CHECK(isAlmostEqual(5.1, 5.2, 0));
    CHECK(isAlmostEqual(5.0F, 5.0F));
    CHECK(!isAlmostEqual(5.0F, 5.0002F));
    CHECK(isAlmostEqual(5.0F, 5.0002F, 3));
    CHECK(isAlmostEqual(5.1F, 5.2F, 0));
}

void Qvx_H_UtilUnitTest::check_qvx_h_getDimValFromString() {
    CHECK(qvx_h_getDimValFromString(QString(), 0) == -99999);
    CHECK(qvx_h_getDimValFromString("123", -3) == 123);
    const qvx::h::self_test::UnitSettings restored;
    qvx::h::self_test::UnitSettings::select(0);
    CHECK(qvx_h_getDimValFromString("100.00", length) == 100);
    qvx::h::self_test::UnitSettings::select(7);
    // The text is read in the selected unit set, so 100000.000 under set 7 means the same 100 that
    // "100.00" means under set 0.
    CHECK(isAlmostEqual(qvx_h_getDimValFromString("100000.000", length), 100., decimalsOfLength()));
}

void Qvx_H_UtilUnitTest::check_qvx_h_getDimStringFromVal() {
    CHECK(qvx_h_getDimStringFromVal(-99999, 0, -1).isEmpty());
    // A count of -1 leaves the decimals to the kind, two for -3 and three for the length below; a
    // count of 3 overrides that.
    CHECK(qvx_h_getDimStringFromVal(123, -3, -1) == "123.00");
    CHECK(qvx_h_getDimStringFromVal(123, -3, 3) == "123.000");
    CHECK(qvx_h_getDimStringFromVal(12345, -10, 4) == "1.2345e+04");
    const qvx::h::self_test::UnitSettings restored;
    qvx::h::self_test::UnitSettings::select(0);
    CHECK(qvx_h_getDimStringFromVal(100, length, -1) == "100.000");
    qvx::h::self_test::UnitSettings::select(7);
    CHECK(qvx_h_getDimStringFromVal(100, length, -1) == "100000.000");
}
