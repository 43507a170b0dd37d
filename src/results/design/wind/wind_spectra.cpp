// The normalised wind spectra of the literature and the codes, and their evaluation and check.

#include "qvx/d/wind_spectra.h"

#include <array>
#include <cmath>

#include "wind_table.h"

namespace qvx::d {
namespace {

// Not constexpr: a row is a polymorphic spectrum.
const std::array<SpectrumRow, wind_spectrum_rows> spectrum_rows{{
    {900, "WIND", "Generic Spectrum", "", 0, 0, 0, 0, 1, 1},
    {901, "KARM", "Karman", "(1948)", 4, 0, 0, 70.8f, 2, 0.8333f},
    {902, "KARL", "Karman: lat./vert.", "(1948)", 4, 0, 3021, 283.2f, 2, 1.8333f},
    {903, "CEN ", "Eurocode EN1991-1-4", "(2005)", 6.8f, 0, 0, 10.2f, 1, 1.6667f},
    {910, "MONI", "General Monin Type", "", 33.33f, 0, 0, 50, 1, 1.6667f},
    {911, "KAIM", "Kaimal", "(1972)", 33.33f, 0, 0, 50, 1, 1.6667f},
    {912, "KAIL", "Kaimal: lateral", "(1972)", 6.44f, 0, 0, 9.5f, 1, 1.6667f},
    {913, "KAIV", "Kaimal: vertical", "(1972)", 0.71f, 0, 0, 1.066f, 1, 1.6667f},
    {914, "OLES", "Olesen", "(1984)", 40.42f, 0, 0, 60.62f, 1, 1.6667f},
    {916, "FMV ", "Fichtl/McVehil: lon", "(1970)", 54.375f, 0, 0, 36.532f, 0.845f, 1.9724f},
    {917, "FMVL", "Fichtl/McVehil: lat", "(1970)", 66.17f, 0, 0, 30.498f, 0.781f, 2.134f},
    {918, "FMU ", "Fichtl/McVehil unst.:lon", "(1970)", 26.83f, 0, 0, 113.915f, 1.235f, 1.3495f},
    {919, "FMUL", "Fichtl/McVehil unst.:lat", "(1970)", 30.099f, 0, 0, 86.958f, 1.144f, 1.4569f},
    {926, "NASA", "Fichtl/McVehil f/fm: lon", "(1970)", 1.25f, 0, 0, 1.5f, 0.845f, 1.9724f},
    {927, "NASL", "Fichtl/McVehil f/fm: lat", "(1970)", 1.4f, 0, 0, 1.5f, 0.781f, 2.134f},
    {928, "NASU", "Fichtl/McVehil f/fm u:lon", "(1970)", 0.812f, 0, 0, 1.5f, 1.235f, 1.3495f},
    {929, "NASV", "Fichtl/McVehil f/fm u:lat", "(1970)", 0.87f, 0, 0, 1.5f, 1.144f, 1.4569f},
    {930, "DAVE", "Davenport", "(1967)", 0, 0.6667f, 0, 1, 2, 1.3333f},
    {931, "HARR", "Harris", "(1970)", 0.3742f, 0, 0, 0.5f, 2, 0.8333f},
}};

constexpr std::size_t name_width = 32;

// Row 0, the generic spectrum, doubles as the answer for no match, so the search starts at row 1.
// Asking for number 900 or code "WIND" therefore gives 0 just as an unknown one does.
template <typename Matches>
int first_row(Matches matches) {
    for (int row = 1; row < wind_spectrum_rows; ++row) {
        if (matches(spectrum_rows[row])) {
            return row;
        }
    }
    return 0;
}

// The normalised frequency of the spectra that scale with the height z (in m, against 18 m).
float height_scaled(float f, float z, float scale, float exponent) {
    // At z = 18 the power is 1 and the result is f / scale. At z = 36 with scale 0.1 and exponent
    // 0.58 the divisor grows to about 0.15.
    return f / (scale * std::pow(z / 18.0f, exponent));
}

// Which scales are read depends on the number: L and V below 925, z for 926 to 929, U for 930 and
// 931. V, z and U end up in a divisor, so the one in use must not be zero.
float normalised_frequency(int number, float f, const SpectrumScales& scales) {
    if (number < 925) {
        return f * scales.L / scales.V;
    }
    switch (number) {
        case 926:
            return f / (0.03f * scales.z / 18.0f);
        case 927:
            return height_scaled(f, scales.z, 0.1f, 0.58f);
        case 928:
            return height_scaled(f, scales.z, 0.04f, 0.87f);
        case 929:
            return height_scaled(f, scales.z, 0.033f, 0.72f);
        case 930:
            return 1200.0f * f / scales.U;
        case 931:
            return 1800.0f * f / scales.U;
        default:
            // A number without a rule gets x = 0, where the density is 0 too, because its
            // numerator carries the factor x.
            return 0.0f;
    }
}

}  // namespace

std::string SpectrumRow::name() const {
    std::string text(title);
    // Padding to 32 less the length of the year right-aligns the year: "Karman" is filled to 26
    // characters and "(1948)" ends at column 32. A title longer than that room would be cut.
    text.resize(name_width - year.size(), ' ');
    text += year;
    return text;
}

float SpectrumRow::density(float x) const {
    // In double: x³ and D xⁿ pass the largest float at frequencies where S(x) itself is an ordinary float.
    const double at = x;
    // With A = C = 0, B = 0.6667, D = 1, n = 2 and m = 1.3333, x = 1 gives 0.6667 / 2^1.3333,
    // about 0.265. A negative x with a fractional n gives NaN.
    return static_cast<float>(at * (A + B * at + C * at * at) / std::pow(1.0 + D * std::pow(at, n), m));
}

const SpectrumRow& wind_spectrum(int row) {
    // at() throws std::out_of_range for a bad row. A negative row is caught as well, since the
    // cast turns it into a huge index.
    return spectrum_rows.at(static_cast<std::size_t>(row));
}

// A given number decides alone: if it matches no row the result is 0, and the code is not tried. A
// code is first padded or cut to four characters, so "CEN" finds "CEN " and "KARMAN" finds "KARM".
int WSPE_FIND(std::optional<int> number, std::optional<std::string_view> code) {
    if (number) {
        return first_row([&](const SpectrumRow& row) { return row.number == *number; });
    }
    if (code) {
        const std::string word = wind::four_characters(*code);
        return first_row([&](const SpectrumRow& row) { return row.code == word; });
    }
    return 0;
}

float WSPE_EVAL(const SpectrumRow& spectrum, float f, std::optional<SpectrumScales> scales) {
    // Without scales f is taken as already normalised.
    const float x = scales ? normalised_frequency(spectrum.number, f, *scales) : f;
    return spectrum.density(x);
}

// Integrates S(x)/x over x by the midpoint rule, which should give about 1 for a normalised
// spectrum. For 33.33x / (1 + 50x)^1.6667 the exact integral is 33.33 / (50 · 0.6667) = 1. The 512
// cells, each 2 % wider than the last, reach from 0.00005 to about 126, resolving the low
// frequencies finely.
float WSPE_CHK1(const Spectrum& spectrum) {
    constexpr int cells = 512;
    constexpr float growth = 1.02f;
    float x = 0.0001f;
    float width = 0.0001f;
    float sum = 0.0f;
    for (int cell = 0; cell < cells; ++cell) {
        sum += spectrum.density(x) * width / x;
        const float next_width = growth * width;
        // x is the centre of a cell, so it moves by half the old and half the new width and the
        // cells stay adjacent: 0.0001 + 0.00005 + 0.000051 = 0.000201.
        x += width / 2.0f + next_width / 2.0f;
        width = next_width;
    }
    return sum;
}

}  // namespace qvx::d
