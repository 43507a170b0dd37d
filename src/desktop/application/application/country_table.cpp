/*
 * Finds the country code that goes with a UI language number by searching a constant table, with
 * English answered ahead of the search.
 */
#include <qvx/qt/country_table.h>

#include <algorithm>
#include <iterator>

namespace qvx::qt {
namespace {

// The rows that carry a UI language, in table order.
constexpr Country countries[] = {
    {1, 49, 0, "DE", "DIN ", "Germany"},        {6, 81, 8, "JP", "JS  ", "Nippon"},
    {7, 86, 7, "CN", "GB  ", "China"},          {9, 7, 6, "RU", "SNIP", "Russia"},
    {10, 30, 5, "GR", "ELOT", "Hellas/Greece"}, {13, 33, 2, "FR", "NF  ", "France"},
    {14, 34, 3, "ES", "UNE ", "Espagna"},       {19, 39, 4, "IT", "UNI ", "Italia"},
    {31, 42, 16, "SK", "STN ", "Slovakia"},     {32, 42, 15, "CZ", "CSN ", "Czech Republic"},
    {33, 36, 10, "HU", "MSZ ", "Magyar"},       {34, 48, 14, "PL", "PN  ", "Polska"},
    {36, 359, 18, "BG", "BDS ", "Bulgaria"},    {46, 386, 11, "SI", "SIST", "Slowenija"},
    {67, 82, 17, "KR", "ROK ", "Korea"},
};

constexpr int english = 1;

}  // namespace

// Language 1 gives "EN" without a look at the table. For other numbers the first matching row in
// table order counts.
QString country_code_of_language(int language) {
    if (language == english) {
        return "EN";
    }
    const auto* found = std::find_if(std::begin(countries), std::end(countries),
                                     [language](const Country& country) { return country.language == language; });
    // A language without a row gives a null string, so a caller has to expect an empty code.
    return found == std::end(countries) ? QString() : QString::fromLatin1(found->code);
}

}  // namespace qvx::qt
