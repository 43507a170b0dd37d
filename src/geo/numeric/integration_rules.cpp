/*
 * Builds numerical integration rules on [-1, 1] or [0, 1], and evaluates Hermite shape functions
 * with their derivatives, both from constant tables. CINTGW checks the count, picks the Gauss or
 * Lobatto table by `type`, has symmetric_rule mirror the stored half into a full rule, and maps it
 * to [0, 1] for odd types. CFUNH picks one coefficient matrix by its function count and sums
 * powers of the scaled position into a column-by-column array of derivatives. Requests that either
 * refuses are passed to report_invalid and come back as an empty optional.
 */
#include "qvx/geo/numeric/integration_rules.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "qvx/q/core_calls.h"

namespace qvx::geo {
namespace {

constexpr int invalid_argument_message = -100;

// Each rule's block holds its h = (count + 1) / 2 non-negative points, descending (0 last for an odd count),
// then their h weights; `block_start` gives each count's first entry, from 1.
constexpr std::array<int, 16> block_start = {1, 3, 5, 9, 13, 19, 25, 33, 41, 51, 61, 73, 85, 99, 113, 129};

// The blocks lie back to back, each of 2 * h entries: count 16 starts at 129 and takes 8 points
// and 8 weights, ending at 144. An entry added or removed shifts the later blocks away from
// `block_start`, which the Lobatto table shares.
constexpr std::array<double, 144> gauss_table = {
    // 1
    0.0,
    2.0,
    // 2
    0.577350269189626,
    1.0,
    // 3 (the middle weight as it has always been held)
    0.774596669241483,
    0.0,
    0.555555555555556,
    0.888888888888888,
    // 4
    0.861136311594053,
    0.339981043584856,
    0.347854845137454,
    0.652145154862546,
    // 5
    0.906179845938664,
    0.538469310105683,
    0.0,
    0.236926885056189,
    0.478628670499366,
    0.568888888888889,
    // 6
    0.932469514203152,
    0.661209386466265,
    0.238619186083197,
    0.171324492379170,
    0.360761573048139,
    0.467913934572691,
    // 7
    0.949107912342759,
    0.741531185599394,
    0.405845151377397,
    0.0,
    0.129484966168870,
    0.279705391489277,
    0.381830050505119,
    0.417959183673469,
    // 8
    0.960289856497536,
    0.796666477413627,
    0.525532409916329,
    0.183434642495650,
    0.101228536290376,
    0.222381034453374,
    0.313706645877887,
    0.362683783378362,
    // 9
    0.968160239507626,
    0.836031107326636,
    0.613371432700590,
    0.324253423403809,
    0.0,
    0.081274388361574,
    0.180648160694857,
    0.260610696402935,
    0.312347077040003,
    0.330239355001260,
    // 10
    0.973906528517172,
    0.865063366688985,
    0.679409568299024,
    0.433395394129247,
    0.148874338981631,
    0.066671344308688,
    0.149451349150581,
    0.219086362515982,
    0.269266719309996,
    0.295524224714753,
    // 11
    0.978228658146057,
    0.887062599768095,
    0.730152005574049,
    0.519096129206812,
    0.269543155952345,
    0.0,
    0.055668567116174,
    0.125580369464905,
    0.186290210927734,
    0.233193764591990,
    0.262804544510247,
    0.272925086777901,
    // 12
    0.981560634246719,
    0.904117256370475,
    0.769902674194305,
    0.587317954286617,
    0.367831498998180,
    0.125233408511469,
    0.047175336386512,
    0.106939325995318,
    0.160078328543346,
    0.203167426723066,
    0.233492536538355,
    0.249147045813403,
    // 13
    0.984183054718588,
    0.917598399222978,
    0.801578090733310,
    0.642349339440340,
    0.448492751036447,
    0.230458315955135,
    0.0,
    0.040484004765316,
    0.092121499837728,
    0.138873510219787,
    0.178145980761946,
    0.207816047536889,
    0.226283180262897,
    0.232551553230874,
    // 14
    0.986283808696812,
    0.928434883663574,
    0.827201315069765,
    0.687292904811685,
    0.515248636358154,
    0.319112368927890,
    0.108054948707344,
    0.035119460331752,
    0.080158087159760,
    0.121518570687903,
    0.157203167158194,
    0.185538397477938,
    0.205198463721296,
    0.215263853463158,
    // 15
    0.987992518020485,
    0.937273392400706,
    0.848206583410427,
    0.724417731360170,
    0.570972172608539,
    0.394151347077563,
    0.201194093997435,
    0.0,
    0.030753241996117,
    0.070366047488108,
    0.107159220467172,
    0.139570677926154,
    0.166269205816994,
    0.186161000015562,
    0.198431485327112,
    0.202578241925561,
    // 16
    0.98940093499165,
    0.944575023073233,
    0.865631202387832,
    0.755404408355003,
    0.617876244402644,
    0.458016777657227,
    0.281603550779259,
    0.095012509837637,
    0.027152459411754,
    0.062253523938648,
    0.095158511682493,
    0.124628971255534,
    0.149595988816577,
    0.169156519395003,
    0.182603415044924,
    0.189450610455068,
};

// Counts 1 and 2 hold the midpoint and trapezoid rules; the digits are those the rules have always used,
// some cut short rather than rounded.
constexpr std::array<double, 50> lobatto_table = {
    // 1
    0.0,
    2.0,
    // 2
    1.0,
    1.0,
    // 3
    1.0,
    0.0,
    0.3333333333,
    1.3333333333,
    // 4
    1.0,
    0.4472135955,
    0.1666666667,
    0.8333333333,
    // 5
    1.0,
    0.6546536707,
    0.0,
    0.1,
    0.5444444444,
    0.7111111111,
    // 6
    1.0,
    0.76505532,
    0.28523152,
    0.0666666667,
    0.37847496,
    0.55485838,
    // 7
    1.0,
    0.8302239,
    0.46884879,
    0.0,
    0.04761904,
    0.27682604,
    0.43174538,
    0.48761904,
    // 8
    1.0,
    0.87174015,
    0.59170018,
    0.20929922,
    0.03571428,
    0.21070422,
    0.3411227,
    0.4124588,
    // 9
    1.0,
    0.8997579954,
    0.6771862795,
    0.3631174638,
    0.0,
    0.0277777778,
    0.1654953616,
    0.2745387126,
    0.346428511,
    0.3715192744,
};

// One matrix for each count 2, 4, 6, 8, column by column: column i holds the coefficients of x^0 ... x^(n-1)
// of function i.
constexpr std::array<float, 120> hermite_table = {
    // 2
    1.0f,
    -1.0f,  //
    0.0f,
    1.0f,
    // 4
    1.0f,
    0.0f,
    -3.0f,
    2.0f,  //
    0.0f,
    1.0f,
    -2.0f,
    1.0f,  //
    0.0f,
    0.0f,
    3.0f,
    -2.0f,  //
    0.0f,
    0.0f,
    -1.0f,
    1.0f,
    // 6
    1.0f,
    0.0f,
    0.0f,
    -10.0f,
    15.0f,
    -6.0f,  //
    0.0f,
    1.0f,
    0.0f,
    -6.0f,
    8.0f,
    -3.0f,  //
    0.0f,
    0.0f,
    0.5f,
    -1.5f,
    1.5f,
    -0.5f,  //
    0.0f,
    0.0f,
    0.0f,
    10.0f,
    -15.0f,
    6.0f,  //
    0.0f,
    0.0f,
    0.0f,
    -4.0f,
    7.0f,
    -3.0f,  //
    0.0f,
    0.0f,
    0.0f,
    0.5f,
    -1.0f,
    0.5f,
    // 8
    1.0f,
    0.0f,
    0.0f,
    0.0f,
    -35.0f,
    84.0f,
    -70.0f,
    20.0f,  //
    0.0f,
    1.0f,
    0.0f,
    0.0f,
    -20.0f,
    45.0f,
    -36.0f,
    10.0f,  //
    0.0f,
    0.0f,
    0.5f,
    0.0f,
    -5.0f,
    10.0f,
    -7.5f,
    2.0f,  //
    0.0f,
    0.0f,
    0.0f,
    0.1666667f,
    -0.6666667f,
    1.0f,
    -0.6666667f,
    0.1666667f,  //
    0.0f,
    0.0f,
    0.0f,
    0.0f,
    35.0f,
    -84.0f,
    70.0f,
    -20.0f,  //
    0.0f,
    0.0f,
    0.0f,
    0.0f,
    -15.0f,
    39.0f,
    -34.0f,
    10.0f,  //
    0.0f,
    0.0f,
    0.0f,
    0.0f,
    2.5f,
    -7.0f,
    6.5f,
    -2.0f,  //
    0.0f,
    0.0f,
    0.0f,
    0.0f,
    -0.1666667f,
    0.5f,
    -0.5f,
    0.1666667f,
};
// The first entry of each matrix, from 1, indexed by function_count / 2 - 1. A matrix of n
// functions takes n * n entries, hence 1, 1 + 4 = 5, 5 + 16 = 21 and 21 + 36 = 57.
constexpr std::array<int, 4> hermite_start = {1, 5, 21, 57};

void report_invalid(std::string_view text, int value) {
    const int values[] = {value};
    q::CORE_MESSAGE(invalid_argument_message, text, values);
}

// The rule of `count` points from a table of blocks, on [-1, 1]; empty when the block would end past it.
std::optional<QuadratureRule> symmetric_rule(std::span<const double> table, int count) {
    const int half = (count + 1) / 2;
    const int start = block_start[static_cast<std::size_t>(count - 1)];
    // The Lobatto table ends with count 9, and this turns larger counts away: count 9 gives 41 + 5
    // = 46 against 50 entries and passes, count 10 gives 51 + 5 = 56 and is refused.
    if (start + half > static_cast<int>(table.size())) {
        return std::nullopt;
    }
    QuadratureRule rule{std::vector<double>(static_cast<std::size_t>(count)),
                        std::vector<double>(static_cast<std::size_t>(count))};
    for (int i = 0; i < half; ++i) {
        const double point = table[static_cast<std::size_t>(start - 1 + i)];
        const double weight = table[static_cast<std::size_t>(start - 1 + half + i)];
        const auto low = static_cast<std::size_t>(i);
        const auto high = static_cast<std::size_t>(count - 1 - i);
        // The stored points descend, so filling negated ones from the front and the others from
        // the back leaves the rule ascending: count 4 gives -0.861, -0.340, 0.340, 0.861. For an
        // odd count the last pass has low == high, and the positive write coming second makes the
        // middle point 0.0 rather than -0.0.
        rule.points[low] = -point;
        rule.weights[low] = weight;
        rule.points[high] = point;
        rule.weights[high] = weight;
    }
    return rule;
}

}  // namespace

// `type` packs two choices: type / 2 selects Gauss (0) or Lobatto (1), and an odd value selects
// the interval [0, 1]. Type 3 is therefore Lobatto on [0, 1].
std::optional<QuadratureRule> CINTGW(int count, int type) {
    // This must come before symmetric_rule, which indexes the 16 entries of block_start with count
    // - 1 before it looks at the table's size.
    if (count < 1 || count > 16) {
        report_invalid("CINTGW:N", count);
        return std::nullopt;
    }
    std::optional<QuadratureRule> rule;
    switch (type / 2) {
        case 0:
            rule = symmetric_rule(gauss_table, count);
            if (!rule) {
                report_invalid("CINTGW:N_GAU", count);
            }
            break;
        case 1:
            rule = symmetric_rule(lobatto_table, count);
            // Counts 10 to 16 pass the check at the top but have no Lobatto block. The rule stays
            // empty, skips the mapping below and is returned as it is.
            if (!rule) {
                report_invalid("CINTGW:N_LOB", count);
            }
            break;
        default:
            report_invalid("CINTGW:TYP", type);
            return std::nullopt;
    }
    if (rule && (type & 1) != 0) {
        for (std::size_t i = 0; i < rule->points.size(); ++i) {
            // Halving the interval halves the weights, so their sum goes from 2 to 1. The 3-point
            // Lobatto rule becomes 0, 0.5, 1 with weights of about 1/6, 2/3, 1/6.
            rule->points[i] = (rule->points[i] + 1) * 0.5;
            rule->weights[i] = rule->weights[i] * 0.5;
        }
    }
    return rule;
}

// Tells whether columns of `leading_dimension` rows can take function_count values each. CFUNH
// does not call it: its own result is packed with exactly function_count rows per column.
bool hermite_rows_fit(int leading_dimension, int function_count) {
    if (leading_dimension < function_count) {
        report_invalid("CFUNH:LDH", leading_dimension);
        return false;
    }
    return true;
}

// Derivatives are taken with respect to `position`, not to x = position * scale, so the d-th one
// carries scale^d. `derivative_orders` counts the plain values as the first order: 1 gives values
// only, 2 adds first derivatives, and zero or less gives an empty array.
std::optional<HermiteValues> CFUNH(double position, double scale, int derivative_orders, int function_count) {
    // Only the even counts have shape functions of their own.
    if (function_count < 2 || function_count > 8 || function_count % 2 != 0) {
        report_invalid("CFUNH", function_count);
        return std::nullopt;
    }
    const int orders = derivative_orders > 0 ? derivative_orders : 0;
    HermiteValues result{function_count, orders,
                         std::vector<double>(static_cast<std::size_t>(function_count * orders), 0.0)};
    const int matrix_start = hermite_start[static_cast<std::size_t>(function_count / 2 - 1)] - 1;
    auto coefficient = [&](int power, int function) {
        return static_cast<double>(
            hermite_table[static_cast<std::size_t>(matrix_start + power + function_count * function)]);
    };
    const double x = position * scale;
    double power_of_x = 1;
    // Each pass adds what one power of x contributes to all the orders. With two functions, two
    // orders and scale s, function 0 is 1 - x: power 0 adds 1 to its value and -s to its
    // derivative, then power 1 adds -x to its value.
    for (int power = 0; power < function_count; ++power) {
        // factor = x^power scale^d (power + 1) ... (power + d): the factor of x^power in the d-th derivative
        // of x^(power + d).
        double factor = power_of_x;
        for (int derivative = 0; derivative < orders; ++derivative) {
            const int source_power = power + derivative;
            // Beyond the last power the index would run into the next function's column. Orders of
            // function_count and above keep their initial 0, as the derivatives of a polynomial of
            // lower degree should.
            if (source_power <= function_count - 1) {
                for (int function = 0; function < function_count; ++function) {
                    result.values[static_cast<std::size_t>(function + function_count * derivative)] +=
                        coefficient(source_power, function) * factor;
                }
            }
            factor *= (power + derivative + 1) * scale;
        }
        power_of_x *= x;
    }
    return result;
}

}  // namespace qvx::geo
