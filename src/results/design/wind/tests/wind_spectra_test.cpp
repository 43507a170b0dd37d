// Wind spectra against their closed forms.

#include "qvx/d/wind_spectra.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvx::d {
namespace {

TEST(WindSpectra, FindsBySpectrumNumberOrCode) {
    EXPECT_EQ(WSPE_FIND(903), 3);
    EXPECT_EQ(WSPE_FIND(std::nullopt, "DAVE"), 17);
    EXPECT_EQ(WSPE_FIND(std::nullopt, "CEN"), 3);
    EXPECT_EQ(WSPE_FIND(std::nullopt, "WIND"), 0);
    EXPECT_EQ(WSPE_FIND(900), 0);
    EXPECT_EQ(WSPE_FIND(std::nullopt), 0);
    EXPECT_EQ(wind_spectrum(1).name(), "Karman                    (1948)");
    EXPECT_EQ(wind_spectrum(0).name().size(), 32u);
}

TEST(WindSpectra, EvaluatesAtTheNormalisedFrequency) {
    EXPECT_NEAR(WSPE_EVAL(wind_spectrum(3), 0.1f), 0.68 / std::pow(2.02, 1.6667), 1e-5);
    EXPECT_NEAR(WSPE_EVAL(wind_spectrum(3), 0.1f), 0.21066, 1e-5);
    // Davenport: x = 1200 f / U = 3.
    EXPECT_NEAR(WSPE_EVAL(wind_spectrum(17), 0.05f, SpectrumScales{.V = 1, .U = 20}), 0.6667 * 9 / std::pow(10, 1.3333),
                1e-5);
    EXPECT_NEAR(WSPE_EVAL(wind_spectrum(17), 0.05f, SpectrumScales{.V = 1, .U = 20}), 0.27853, 1e-5);
    // Fichtl and McVehil over f/fm: x = 1 at 18 m.
    const SpectrumRow& nasa = wind_spectrum(13);
    EXPECT_NEAR(WSPE_EVAL(nasa, 0.03f, SpectrumScales{.V = 1, .z = 18}), nasa.density(1.0f), 1e-6);
    // Karman: x = f L / V.
    EXPECT_NEAR(WSPE_EVAL(wind_spectrum(1), 0.5f, SpectrumScales{.V = 20, .L = 80}), wind_spectrum(1).density(2), 1e-6);
}

TEST(WindSpectra, StayFiniteAtFrequenciesWhoseTermsPassTheLargestFloat) {
    // x^3 or D x^n passes the largest float here while S(x) is an ordinary float (the closed form in double).
    struct Case {
        int row;
        double x;
    };
    for (const auto& [row, x] : {Case{2, 1e12}, Case{1, 1e20}, Case{17, 1e20}, Case{18, 1e20}}) {
        SCOPED_TRACE(row);
        const SpectrumRow& spectrum = wind_spectrum(row);
        const double expected = x * (spectrum.A + spectrum.B * x + spectrum.C * x * x) /
                                std::pow(1 + spectrum.D * std::pow(x, spectrum.n), spectrum.m);
        EXPECT_GT(expected, 1e-16);
        EXPECT_NEAR(WSPE_EVAL(spectrum, static_cast<float>(x)), expected, 1e-6 * expected);
    }
}

TEST(WindSpectra, CheckIntegratesTheSpectrumToAboutOne) {
    // The Eurocode spectrum integrates in closed form: ∫ 6.8 / (1 + 10.2 x)^(5/3) dx = -(1 + 10.2 x)^(-2/3),
    // here over the cells' extent from 0.00005 to 126.54.
    const double closed = std::pow(1 + 10.2 * 0.00005, -2.0 / 3) - std::pow(1 + 10.2 * 126.54, -2.0 / 3);
    EXPECT_NEAR(closed, 0.9912, 1e-4);
    EXPECT_NEAR(WSPE_CHK1(wind_spectrum(3)), closed, 2e-4);
    EXPECT_NEAR(WSPE_CHK1(wind_spectrum(3)), 0.9911, 1e-4);
    EXPECT_NEAR(WSPE_CHK1(wind_spectrum(1)), 0.9929, 1e-4);
    EXPECT_NEAR(WSPE_CHK1(wind_spectrum(5)), 0.9952, 1e-4);
    EXPECT_NEAR(WSPE_CHK1(wind_spectrum(17)), 0.9604, 1e-4);
}

TEST(WindSpectra, CheckTakesAnySpectrum) {
    // S(x) = x e^-x integrates S(x)/x to 1 over the grid's extent, less the tail.
    struct Exponential final : Spectrum {
        float density(float x) const override { return x * std::exp(-x); }
    };
    EXPECT_NEAR(WSPE_CHK1(Exponential{}), 1.0, 1e-3);
}

}  // namespace
}  // namespace qvx::d
