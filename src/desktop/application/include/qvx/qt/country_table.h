#pragma once
// The countries whose UI language the suite knows.

#include <QString>

namespace qvx::qt {

struct Country {
    int number;
    int dialling_code;
    int language;
    const char* code;
    const char* standards_body;
    const char* name;
};

/// The two-letter code of the first country of `language`, "EN" for English, empty when none has it.
QString country_code_of_language(int language);

}  // namespace qvx::qt
