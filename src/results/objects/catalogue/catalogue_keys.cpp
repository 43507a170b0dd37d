// The catalogue's value types and the key-word-list ids of its record kinds.

#include <qvx/q/text.h>

#include <algorithm>
#include <charconv>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_list.h"

namespace {

// Translates value types into dims, and key highs and key-word strings into the negative ids of
// record kinds. A string is read as a number or as a case word first, and only if neither fits
// does the key high decide through the table. Reading a string can also enter the key high in the
// static case table, so the call is more than a lookup.
constexpr int no_kind = -10000000;
constexpr int load_cases = -10000072;
constexpr int load_case_stages = -10000073;
constexpr int design_cases = -10000074;
constexpr int design_case_stages = -10000075;
constexpr int point_kind = -10000001;

/// The key highs whose key-word string "0" stands for both load-case kinds.
bool isStageKwh(int kwh) {
    return kwh == 102 || kwh == 142 || kwh == 152 || kwh == 162;
}

// Both bounds belong to the row, so a single key high has first equal to last.
struct KwhKind {
    int first;
    int last;
    int kind;
};

// Single key highs first, then the ranges they lie in; the first row that holds wins.
constexpr KwhKind kwh_kinds[] = {
    {1, 1, -10000065},     {2, 2, -10000066},     {3, 3, -10000007},     {4, 4, -10000067},     {5, 5, -10000009},
    {8, 8, -10000068},     {9, 9, -10000069},     {11, 11, -10000071},   {18, 18, -10000071},   {12, 13, -10000072},
    {15, 15, -10000072},   {14, 14, -10000076},   {21, 21, -10000014},   {30, 30, -10000001},   {31, 31, -10000002},
    {32, 32, -10000003},   {33, 33, -10000004},   {37, 37, -10000005},   {38, 38, -10000077},   {39, 39, -10000006},
    {40, 40, -10000010},   {41, 41, -10000011},   {42, 42, -10000012},   {87, 87, -10000078},   {170, 170, -10000018},
    {174, 174, -10000018}, {187, 187, -10000018}, {171, 171, -10000021}, {172, 172, -10000013}, {175, 175, -10000013},
    {173, 173, -10000079}, {188, 188, -10000025}, {211, 211, -10000033}, {221, 221, -10000033}, {251, 251, -10000033},
    {261, 261, -10000033}, {311, 311, -10000034}, {401, 406, -10000080}, {411, 411, -10000082}, {20, 29, -10000013},
    {80, 89, -10000072},   {100, 119, -10000041}, {140, 149, -10000022}, {150, 159, -10000016}, {160, 169, -10000017},
    {180, 189, -10000019}, {190, 199, -10000020}, {200, 299, -10000023}, {300, 399, -10000024},
};

void registerCase(int kwlId, int kwh) {
    qvx_dbo_getStaticCases_LC_DC()->insert({kwlId, kwh});
}

}  // namespace

// Values from 2 up are the dim themselves; 1 becomes -3, and values below -3 become -99999.
int dimOfValueType(int valueType) {
    if (valueType >= 2) {
        return valueType;
    }
    switch (valueType) {
        case 1:
            return -3;
        case 0:
            return -80;
        case -1:
            return 0;
        case -2:
            return -20;
        case -3:
            return -22;
        case -4:
            return -21;
        default:
            return -99999;
    }
}

// The second argument can only rule a kind out: 102 gives no_kind for load_case_stages, but
// -10000041 for any other id.
int kwlIdOfKwh(int kwh, int kwlId) {
    if (kwlId == load_case_stages && isStageKwh(kwh)) {
        return no_kind;
    }
    // 21 hits its single row and gives -10000014, while 25 falls through to the range 20 to 29 and
    // gives -10000013. A key high in no row, such as 6, gives no_kind.
    for (const KwhKind& row : kwh_kinds) {
        if (kwh >= row.first && kwh <= row.last) {
            return row.kind;
        }
    }
    return no_kind;
}

int kwlIdOfKwlStr(const std::string& kwlStr, int kwh, int keyHint) {
    const std::string_view trimmed = qvx::q::field_text(kwlStr);
    // For text of spaces only, the search returns npos; the minimum turns that into the size and
    // the result is empty.
    const std::string text(trimmed.substr(std::min(trimmed.find_first_not_of(' '), trimmed.size())));
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number, so "12a" is not accepted as 12.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
        // Any other number is returned as it is, without entering a case.
        if (number != 0) {
            return number;
        }
        // "0" with key high 102 enters both load-case kinds and returns the stage kind; with 5 it
        // returns 0 and enters nothing.
        if (!isStageKwh(kwh)) {
            return 0;
        }
        registerCase(load_case_stages, kwh);
        registerCase(load_cases, kwh);
        return load_case_stages;
    }
    // Without this, key high 18 would get -10000071 from the table. With another key high, "LCD"
    // has no meaning of its own and goes on to the table.
    if (text == "LCD" && kwh == 18) {
        registerCase(load_cases, kwh);
        return load_cases;
    }
    if (text == "DC") {
        registerCase(design_cases, kwh);
        // A negative hint enters the stage kind as well; the returned id stays the same.
        if (keyHint < 0) {
            registerCase(design_case_stages, kwh);
        }
        return design_cases;
    }
    if (text == "LC") {
        registerCase(load_cases, kwh);
        if (keyHint < 0) {
            registerCase(load_case_stages, kwh);
        }
        return load_cases;
    }
    // Also reached by empty text. The id passed is not load_case_stages, so the stage exception
    // does not apply and the table alone decides.
    return kwlIdOfKwh(kwh, point_kind);
}
