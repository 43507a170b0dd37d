#pragma once

// Normalised power spectra of the wind's turbulence from the literature and the codes. Each is the spectral
// density times the frequency divided by the variance, as a function of a normalised frequency x:
//     S(x) = x·(A + B·x + C·x²) / (1 + D·x^n)^m.

#include <optional>
#include <string>
#include <string_view>

namespace qvx::d {

/// A spectrum, evaluated at a normalised frequency.
class Spectrum {
  public:
    virtual ~Spectrum() = default;
    /// S(x), the normalised spectral density at normalised frequency x.
    virtual float density(float x) const = 0;
};

/// A spectrum of the table.
struct SpectrumRow final : Spectrum {
    constexpr SpectrumRow(int number, std::string_view code, std::string_view title, std::string_view year, float A,
                          float B, float C, float D, float n, float m)
        : number(number), code(code), title(title), year(year), A(A), B(B), C(C), D(D), n(n), m(m) {}

    int number;             ///< 900 to 931
    std::string_view code;  ///< four characters, blank-padded
    std::string_view title;
    std::string_view year;  ///< "(1948)"; empty for the spectra without a year
    float A, B, C, D, n, m;

    /// The name in 32 characters, the year in the last six ("Karman                    (1948)").
    std::string name() const;
    float density(float x) const override;
};

/// The number of rows of the spectrum table; row 0 is the generic spectrum, which is never found.
inline constexpr int wind_spectrum_rows = 19;

/// Row `row` (0 to 18) of the spectrum table; throws `std::out_of_range` for another.
const SpectrumRow& wind_spectrum(int row);

/// The row (1 to 18) of the first spectrum of that number, or without a number, of that code (four
/// characters, blank-padded); 0 when none matches or neither is given.
int WSPE_FIND(std::optional<int> number, std::optional<std::string_view> code = std::nullopt);

/// What the normalised frequency of a spectrum depends on.
struct SpectrumScales {
    float V = 0;  ///< mean velocity, m/s (spectra 901 to 924)
    float L = 0;  ///< turbulence length scale, m (spectra 901 to 924)
    float z = 0;  ///< height, m (spectra 926 to 929)
    float U = 0;  ///< reference velocity, m/s (spectra 930 and 931)
};

/// The spectrum at frequency f (Hz). Without scales f is the normalised frequency already; with them, x is
/// f·L/V below number 925, f over the height's frequency scale for 926 to 929, 1200·f/U for 930 and 1800·f/U
/// for 931, and 0 for the others.
float WSPE_EVAL(const SpectrumRow& spectrum, float f, std::optional<SpectrumScales> scales = std::nullopt);

/// The integral of S(x)/x over x, summed on 512 cells of a geometric grid from x = 0.0001 that grow by 2 %:
/// about 1 for a spectrum normalised to the variance.
float WSPE_CHK1(const Spectrum& spectrum);

}  // namespace qvx::d
