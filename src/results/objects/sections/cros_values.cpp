// Single values of a cross-section for result items: the values of the iterator's member, its texts, the
// section values of the placed stage and words of a result record.

#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/iter_cros.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_values.h>
#include <qvx/q/c_api.h>
#include <qvx/q/qt_text.h>

#include <QStringList>
#include <bit>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "elements/elem_data.h"
#include "sections/elem_cros_data.h"
#include "sections/iter_cros_data.h"

namespace {

namespace sections = qvx::dbo::sections;
using Word = std::int32_t;

// The two answers of the value readers here. With none the slot may still have been written, so
// callers must go by the answer and not by the slot's content.
constexpr int ok = 2;
constexpr int none = 256;
constexpr float undefined = sections::undefined_value;
constexpr int text_variant = 3;

// A value code taken apart: for codes of 0 and below the modifier runs from 0 to 15, and the base
// keeps any multiple of 6400.
struct Code {
    int modifier = 0;
    int base = 0;
};

Code split(int c) {
    // Negated in 64 bits, where the lowest integer has a negation.
    const int m = static_cast<int>((-static_cast<std::int64_t>(c) % 6400) / 400);
    const int b = c + 400 * m;
    // A plain -1 becomes base 0 and so reaches the channel values, whereas -401 keeps base -1 with
    // modifier 1 and asks for the member's index.
    return {m, b == -1 && c == -1 ? 0 : b};
}

/// Where a value goes: the slot and the words a text may take.
struct Slot {
    // Must have room for w words when a text is written, and for two slots when code -38 reads
    // kind 210 or 220.
    dboReadVal* out;
    int w;
    int language;

    int real(float v, bool good) const {
        // Clearing raw before the float is stored keeps bits of an earlier value out of the slot.
        // The value is stored even when good is false.
        out->raw = 0;
        out->f = v;
        return good ? ok : none;
    }
    int integer(int v, bool good) const {
        out->raw = 0;
        out->i = v;
        return good ? ok : none;
    }
    int text(const QString& t) const {
        auto* words = reinterpret_cast<Word*>(out);
        // The first word is zeroed before the test, so an empty text leaves a cleared word and not
        // an old one.
        words[0] = 0;
        if (t.isEmpty()) {
            return none;
        }
        qvx_lib_qs2ps(t, words, w);
        return ok;
    }
    QString pick(const char* english, const char* german) const {
        // Every language other than 1 gets the German text.
        return QString::fromUtf8(language == 1 ? english : german);
    }
};

/// The magnitude of a value; the undefined value stays undefined.
float magnitude(float value) {
    // std::abs alone would turn -99999 into 99999, which later tests against the undefined value
    // would let through.
    return value == undefined ? value : std::abs(value);
}

/// The member's value Vk as a float (an undefined word counts as undefined).
float real(const sections::ElementEntry& e, std::size_t k) {
    return e.real(k);
}

// Looks up the translated name of an element kind. It returns 0 and leaves the text untouched for
// kinds without a name, so the caller has to pass in an empty string.
int kind_code_text(const sections::ElementEntry& e, int modifier, QString* text, int language) {
    const Word v0 = e.values[0];
    const Word v1 = e.values[1];
    const char* key = nullptr;
    switch (e.kind) {
        case 100:
            // Only the exact values -1, -2 and -4 have their own name. Zero and combinations such
            // as -3 fall to D1E, while positive values are split by bit 0x80 of V1.
            key = v0 == -1   ? "D1F"
                  : v0 == -2 ? "D1G"
                  : v0 == -4 ? "D1H"
                  : v0 > 0   ? ((v1 & 0x80) ? "D10" : "D11")
                             : "D1E";
            break;
        case 101:
            // Without a point modifier the member is named as a whole, and the bits of its end
            // point play no part.
            if (!(modifier & 6)) {
                key = "D12";
            } else {
                const bool b20 = v1 & 0x20;
                const bool b40 = v1 & 0x40;
                key = b20 && b40 ? "D1R" : b20 ? "D1P" : b40 ? "D1Q" : "D13";
            }
            break;
        case 102:
            key = "D14";
            break;
        case 103:
            key = "D15";
            break;
        case 104:
            key = "D16";
            break;
        case 190:
        case 191:
            key = "D1D";
            break;
        case 200:
        case 320:
            key = "D17";
            break;
        case 201:
        case 321:
            key = "D18";
            break;
        case 202:
        case 322:
            key = "D19";
            break;
        case 210:
            key = "D1I";
            break;
        case 211:
            key = "D1J";
            break;
        case 212:
            key = "D1K";
            break;
        case 220:
            key = "D1O";
            break;
        case 221:
            key = "D1M";
            break;
        case 222:
            key = "D1N";
            break;
        case 300:
            key = "D1B";
            break;
        case 301:
            key = "D1C";
            break;
        case 311:
            key = v1 >= 0 ? "D1T" : "D1S";
            break;
        case 313:
            key = "D1U";
            break;
        case 910:
            key = "D1A";
            break;
        default:
            return 0;
    }
    qvx_lib_qconvtext(language * 10 + text_variant, key, text);
    return 1;
}

/// The four-character code of an element kind; null for kinds without one.
const char* kind_code(int kind) {
    static constexpr std::pair<int, const char*> codes[] = {
        {100, "SPT "}, {101, "PPT "}, {102, "CIR "}, {103, "PAN "}, {104, "WEL "}, {190, "NER "},
        {191, "NEP "}, {200, "PRF "}, {320, "PRF "}, {201, "LRF "}, {321, "LRF "}, {202, "CRF "},
        {322, "CRF "}, {210, "URF "}, {211, "LRP "}, {212, "CRP "}, {220, "USL "}, {221, "LSL "},
        {222, "CSL "}, {300, "CPT "}, {301, "CUT "}, {311, "CPL "}, {313, "APL "}, {910, "HYS "},
    };
    // Several kinds share a code, such as 200 and 320, so a code cannot be turned back into one
    // kind.
    for (const auto& [k, code] : codes) {
        if (k == kind) {
            return code;
        }
    }
    return nullptr;
}

/// The names of the forces a member's flags word marks, in the order given: each where the word has one of
/// its bits.
QString force_names(Word flags, std::initializer_list<std::pair<Word, const char*>> names) {
    QString text;
    for (const auto& [bits, name] : names) {
        // One common bit is enough, and a bit may sit in several masks. With the masks of kind
        // 103, flags 0x400 give "MY", but 0x20 gives "MYMZ".
        if (flags & bits) {
            text += name;
        }
    }
    return text;
}

// Describes what the flags of a member mark. An empty result makes Slot::text answer none, which
// is how kinds without a property are reported.
QString property_text(const sections::ElementEntry& e, const Slot& s) {
    const Word v0 = e.values[0];
    const Word v1 = e.values[1];
    QStringList parts;
    switch (e.kind) {
        case 100:
            if (v0 > 0 || (v1 & 0x80)) {
                return {};
            }
            // V0 is zero or negative here, so its negation serves as a bit mask: -5 gives 5, hence
            // "Bearing,Tendon", and 0 gives the geometry point.
            if (-v0 & 1)
                parts << s.pick("Bearing", "Lager");
            if (-v0 & 2)
                parts << s.pick("Surveying", "Vermessung");
            if (-v0 & 4)
                parts << s.pick("Tendon", "Spannglied");
            return parts.isEmpty() ? s.pick("Geometry point", "Geometriepunkt") : parts.join(',');
        case 101:
            return v0 != 0 && (v1 & 1) ? s.pick("inner", "innen") : s.pick("outer", "außen");
        case 103:
            return v1 < 0 ? QString() : force_names(v1, {{0x1000, "N"}, {0x420, "MY"}, {0x820, "MZ"}});
        // The " V" comes on top of either form: flags 8 give "SIG V" and flags 12 give "N V".
        case 190:
            // Without any of the bits of N, MY and MZ the element is named "SIG".
            return v1 < 0 ? QString()
                          : QString(v1 & 7 ? "" : "SIG") + force_names(v1, {{4, "N"}, {2, "MY"}, {1, "MZ"}, {8, " V"}});
        default:
            return {};
    }
}

// Turns the sign of one stored value into a word. The index of that value depends on the kind,
// because the kinds lay out their V values differently.
QString shear_text(const sections::ElementEntry& e, const Slot& s) {
    std::size_t k = 0;
    switch (e.kind) {
        case 200:
            k = 6;
            break;
        case 201:
        case 211:
        case 221:
            k = 7;
            break;
        case 202:
        case 212:
        case 222:
            k = 8;
            break;
        case 210:
        case 220:
            k = 9;
            break;
        default:
            return {};
    }
    const float v = real(e, k);
    // Both cases must leave early: -99999 is negative and NaN fails both comparisons below, so
    // either would be named "added".
    if (v == undefined || std::isnan(v)) {
        return {};
    }
    return v == 0 ? s.pick("none", "keine") : v > 0 ? s.pick("full", "aktiv") : s.pick("added", "teilweise");
}

/// The layer of the member: V2 of the reinforcement kinds, |V2| of a cut; -1 for other kinds, and for a cut
/// whose layer word was cleaned to the integer -99999 (its magnitude is no layer).
int layer_of(const sections::ElementEntry& e) {
    const int kind = e.kind;
    if (kind == 301) {
        return e.values[2] == qvx_dbo_undefined ? -1 : sections::word_magnitude(e.values[2]);
    }
    if (kind >= 200 && kind < 300) {
        // The stored layer is passed on unchecked and may itself be negative. Callers therefore
        // treat every negative result as no layer.
        return e.values[2];
    }
    return -1;
}

/// The kind of the member's layer in the placed stage: 0 when the stage is not placed or the layer above 9.
int layer_kind(const QVX_DBO_IterCrosData& cd, int layer) {
    // The range test must stand before the array access, since layer_of can give -1 or a number
    // beyond the ten layers.
    if (!cd.stageReady() || layer < 0 || layer > 9) {
        return 0;
    }
    // The kind is what stands above the last six digits: a code of 2000015 gives kind 2.
    return cd.record->layers[static_cast<std::size_t>(layer)].code / 1000000;
}

/// Whether a coordinate, or every one of several, is defined: what is derived from an undefined one is
/// undefined too, not a number made of -99999.
bool defined(std::initializer_list<double> coordinates) {
    return std::ranges::none_of(coordinates, [](double c) { return c == undefined; });
}

/// The length of the member's segment; undefined when one of its points is.
float length_of(const sections::ElementEntry& e) {
    // Checked before the subtraction, because two undefined points would otherwise give a length
    // of 0, which along() takes as a reason to return the bare area.
    if (!defined({e.first.y, e.first.z, e.second.y, e.second.z})) {
        return undefined;
    }
    const double dy = e.second.y - e.first.y;
    const double dz = e.second.z - e.first.z;
    return static_cast<float>(std::sqrt(dy * dy + dz * dz));
}

/// The circumference of a circle of radius r; undefined with r.
float circumference(float r) {
    return r == undefined ? undefined : 2.0F * std::numbers::pi_v<float> * r;
}

/// An area per length times the length it runs along, or the area itself where the length is 0; undefined
/// with the length.
float along(float area, float length) {
    if (length == undefined) {
        return undefined;
    }
    return length > 0 ? area * length : area;
}

/// The most bars a length and spacing can count: the largest int.
constexpr float bars_beyond_count = 2147483648.0F;

/// Multiplies a bar area by the number of bars (distribution codes 20 to 29), keeps it as a total (10 to
/// 19), or multiplies it by the length; -99999 when the bars' spacing is not positive, when the length
/// that the rule needs is undefined, or when the length over the spacing is no number or beyond any count.
float distribute(float area, Word flags, float spacing, float length) {
    // The word holds the rule in its last two digits and the bar count from the thousands up:
    // 12025 means rule 25 with 12 bars.
    const int rule = flags % 100;
    if (rule >= 20 && rule <= 29) {
        int bars = flags / 1000;
        if (bars < 1) {
            // With no stored count the bars come from the spacing. The negated comparison also
            // rejects a NaN spacing.
            if (!(spacing > 0) || length == undefined) {
                return undefined;
            }
            const float count = std::floor(length / spacing);
            // Written as a negated comparison so that NaN fails too. Converting such a value, or
            // one of 2147483648 and more, to int would be undefined behaviour.
            if (!(count < bars_beyond_count)) {
                return undefined;
            }
            // A length of 1.0 at a spacing of 0.15 gives 6 bars, and a length shorter than the
            // spacing still counts as one.
            bars = std::max(1, static_cast<int>(count));
        }
        return area * static_cast<float>(bars);
    }
    if (rule >= 10 && rule <= 19) {
        return area;
    }
    return along(area, length);
}

// Starts from V3 and applies the run of the kind: a point keeps it, a line takes the segment
// length and a ring the circumference of radius V4. Kinds 211 and 212 go through distribute(),
// with their spacing in V6 and V7. The remaining kinds have area 0.
float member_area(const sections::ElementEntry& e) {
    const float v3 = real(e, 3);
    switch (e.kind) {
        case 200:
            return v3;
        case 201:
            return along(v3, length_of(e));
        case 211:
            return distribute(v3, e.values[1], real(e, 6), length_of(e));
        case 202:
            return along(v3, circumference(real(e, 4)));
        case 212:
            return distribute(v3, e.values[1], real(e, 7), circumference(real(e, 4)));
        default:
            return 0.0F;
    }
}

/// The reinforcement area of the member for selector k (1, 2, 3 a layer kind, negative all kinds).
float reinforcement_area(const QVX_DBO_IterCrosData& cd, const sections::ElementEntry& e, int k) {
    const int layer = layer_of(e);
    if (layer < 0) {
        return 0.0F;
    }
    const int t = layer_kind(cd, layer);
    // Positive selectors must match the kind of the layer exactly, while zero and negative ones
    // accept kinds 1 to 3. A stage that is not placed has kind 0 and so gives area 0.
    if (!((k < 1 || k == t) && t >= 1 && t <= 3)) {
        return 0.0F;
    }
    const float area = member_area(e);
    // Selectors 2, 3 and -1 want the whole area and stop here. So does an area that is not
    // positive, which lets -99999 pass through to the caller as undefined.
    if (!(area > 0) || !(k == 1 || k == -2 || k == -3)) {
        return area;
    }
    const auto& l = cd.record->layers[static_cast<std::size_t>(layer)];
    // Guards the divisions below.
    if (l.total_area <= 0) {
        return 0.0F;
    }
    // Selector -2 gives a share of the layer, 1 and -3 scale that share to the lower or upper
    // area. A member area of 2 in a total of 8 gives 0.25, and with a lower area of 4 selector 1
    // gives 1.
    if (k == -2) {
        return area / l.total_area;
    }
    const float part = k == 1 ? l.lower_area : l.upper_area;
    return part > 0 ? area / l.total_area * part : 0.0F;
}

QString layer_kind_text(int kind, const Slot& s) {
    switch (kind) {
        case 1:
            return s.pick("Minimum", "Mindest");
        case 2:
            return s.pick("Extra", "Zulage");
        case 3:
            return s.pick("Sequential", "Sequentiell");
        default:
            return {};
    }
}

QString layer_text(const QVX_DBO_IterCrosData& cd, const sections::ElementEntry& e, int w) {
    const int layer = layer_of(e);
    const int kind = layer_kind(cd, layer);
    if (kind < 1 || kind > 3) {
        return {};
    }
    // The index is within the three letters because the kind was checked above. Kind 2 in layer 4
    // gives "Z4".
    QString t = QString(QChar("MZS"[kind - 1])) + QString::number(layer);
    const Word name = cd.record->layers[static_cast<std::size_t>(layer)].name;
    // The layer's name is added only when more than two words are available, and only when its
    // word is above 0x20202020, which is four ASCII blanks.
    if (w > 2 && name > 0x20202020) {
        QString n;
        qvx_lib_ps2qs(&name, &n, 1);
        t += ' ' + n.trimmed();
    }
    return t;
}

/// The V index that kinds of the three groups (200/201/210/211/220/221, 202/212/222) keep a value at.
int ring_value(int kind, int plain, int ring) {
    // Gives the index for the plain or the ring layout. Callers read the -1 of other kinds as no
    // value and must test it before using it as an index.
    switch (kind) {
        case 200:
        case 201:
        case 210:
        case 211:
        case 220:
        case 221:
            return plain;
        case 202:
        case 212:
        case 222:
            return ring;
        default:
            return -1;
    }
}

// Answers one base code for a placed member. Most cases write a default of zero or undefined with
// the answer none when the kind does not carry the value, so each validity test belongs to its own
// code and cannot be shared.
int member_value(const QVX_DBO_IterCrosData& cd, const sections::ElementEntry& e, Code code, const Slot& s,
                 std::int64_t subId) {
    const int b = code.base;
    const bool points = code.modifier & 6;
    auto vr = [&](std::size_t k) { return real(e, k); };
    auto kind_is = [&](int kind) { return e.kind == kind; };
    switch (b) {
        case -2:
            return s.integer(e.values[1], e.values[1] >= 0);
        case -3:
            return s.integer(e.kind, e.kind >= 0);
        case -4: {
            // Without a point modifier kind 101 takes its number from V1 above the low eight bits:
            // 1298 gives 5. In all other cases the name is used.
            const int v = kind_is(101) && !points ? e.values[1] / 256 : e.name;
            return s.integer(v, v != 0);
        }
        case -9:
            // The mean of two undefined ends would again be -99999, but one undefined end would
            // give a plausible wrong number, so both are tested.
            return defined({e.first.y, e.second.y}) ? s.real(static_cast<float>((e.first.y + e.second.y) / 2), true)
                                                    : s.real(undefined, false);
        case -10:
            return defined({e.first.z, e.second.z}) ? s.real(static_cast<float>((e.first.z + e.second.z) / 2), true)
                                                    : s.real(undefined, false);
        case -11:
            return s.real(static_cast<float>(e.first.y), true);
        case -12:
            return s.real(static_cast<float>(e.first.z), true);
        case -13:
            return s.real(static_cast<float>(e.second.y), true);
        case -14:
            return s.real(static_cast<float>(e.second.z), true);
        case -15:
            return s.integer(e.running, e.running >= 0);
        case -16:
            return s.integer(e.index, e.index >= 0);
        case -17: {
            const int l = layer_of(e);
            return s.integer(l, l >= 0);
        }
        case -18: {
            QString t;
            // The result can be ignored: for a kind without a name the text stays empty, and
            // Slot::text then answers none.
            kind_code_text(e, code.modifier, &t, s.language);
            return s.text(t);
        }
        case -20:
            return s.text(property_text(e, s));
        case -21:
            return s.integer(static_cast<int>(subId), e.running >= 0);
        case -22:
            // Packs both numbers into one integer: member 12 with sub-id 3 gives 1203.
            return s.integer(e.running * 100 + static_cast<int>(subId), e.running >= 0);
        case -23: {
            const float l = length_of(e);
            return s.real(l, l != undefined);
        }
        case -24:
            return defined({e.first.y, e.second.y}) ? s.real(static_cast<float>(e.second.y - e.first.y), true)
                                                    : s.real(undefined, false);
        case -25:
            return defined({e.first.z, e.second.z}) ? s.real(static_cast<float>(e.second.z - e.first.z), true)
                                                    : s.real(undefined, false);
        case -26:
        case -27: {
            const float v = kind_is(103) ? vr(b == -26 ? 3 : 4) : 0.0F;
            // Values of 1000000 and above count as missing, as do zero and negative ones, so other
            // kinds answer none with their 0.
            return s.real(v, v > 0 && v < 1000000);
        }
        case -28:
            return s.real(kind_is(103) || kind_is(104) ? magnitude(vr(2)) : 0.0F, true);
        case -30:
        case -31:
        case -32:
        case -35:
        case -36:
        case -37: {
            // Maps codes -30, -31 and -32 to selectors 1, 2 and 3, and codes -35, -36 and -37 to
            // -1, -2 and -3.
            const int k = b >= -32 ? -29 - b : b + 34;
            const float a = reinforcement_area(cd, e, k);
            // An area of 0 is a valid answer; only a negative one, which includes the undefined
            // value, gives none.
            return s.real(a, a >= 0);
        }
        case -33:
            return s.text(layer_kind_text(layer_kind(cd, layer_of(e)), s));
        case -34:
            return s.text(layer_text(cd, e, s.w));
        case -38:
            if (kind_is(101)) {
                // An undefined length is negative and fails this test together with segments of
                // practically no length.
                return s.real(vr(3), length_of(e) > 1e-5F);
            }
            if (kind_is(210) || kind_is(220)) {
                // Fills two neighbouring slots, V7 and V8, so the caller must leave the slot after
                // this one free.
                s.out[0].raw = 0;
                s.out[0].f = vr(7);
                s.out[1].raw = 0;
                s.out[1].f = vr(8);
                return ok;
            }
            return s.real(0.0F, false);
        case -39:
        case -40:
        case -41: {
            // -39, -40, -41 read V4, V5, V6 of the plain kinds and V5, V6, V7 of the ring kinds.
            int k = ring_value(e.kind, -35 - b, -34 - b);
            // Kind 200 keeps the value that shear_text reads in V6, where the plain layout would
            // look for this code.
            if (b == -41 && kind_is(200)) {
                k = -1;
            }
            const float v = k < 0 ? 0.0F : vr(static_cast<std::size_t>(k));
            // Code -40 accepts positive values only, while -39 and -41 also accept negative ones.
            return s.real(v, b == -40 ? v > 0 : v != 0);
        }
        case -42:
            return s.text(shear_text(e, s));
        case -43: {
            const int k = kind_is(101) || kind_is(102) ? 2 : ring_value(e.kind, -1, 4);
            const float v = k < 0 ? 0.0F : vr(static_cast<std::size_t>(k));
            return s.real(v, v != 0);
        }
        case -44: {
            const float v = kind_is(102) ? vr(3) : 0.0F;
            return s.real(v, v != 0);
        }
        case -45: {
            // The same quantity sits at a different index in each of the three kinds; the others
            // get the undefined value and with it the answer none.
            const float v = kind_is(100) ? vr(2) : kind_is(101) ? vr(4) : kind_is(200) ? vr(7) : undefined;
            return s.real(v, v != undefined);
        }
        case -46: {
            const float v = kind_is(100) ? vr(4) : 0.0F;
            if (!kind_is(100) || v == 0 || v == undefined) {
                return s.integer(0, false);
            }
            Word word = 0;
            // The text is packed into a single word and handed over as an integer, so it needs one
            // slot whatever the width.
            qvx_lib_qs2ps(QString::fromLatin1(v > 0 ? "fix" : "free"), &word, 1);
            return s.integer(word, true);
        }
        case -47:
        case -48:
        case -50: {
            const std::size_t k = b == -47 ? 5 : b == -48 ? 6 : 3;
            const float v = kind_is(100) ? vr(k) : undefined;
            return s.real(v, v != undefined);
        }
        case -49: {
            const Word v = kind_is(100) ? e.values[7] : 0;
            return s.integer(v, v > 0x20202020);
        }
        case -51: {
            const Word v = kind_is(101) ? e.values[5] : 0;
            return s.integer(v, v != 0);
        }
        case -52:
        case -53: {
            const float v = kind_is(212) ? vr(b == -52 ? 9 : 10) : undefined;
            return s.real(v, v != undefined);
        }
        default:
            return s.integer(0, false);
    }
}

/// The value of codes -1 to -53 without a member placed (or without an iterator).
int missing_member_value(int b, const Slot& s, bool withIterator) {
    // Without an iterator the areas answer ok with 0, and codes -52 and -53 answer ok with 0 and 2
    // pi. With an iterator that has no member the same codes answer none. Index and number codes
    // write -1, since 0 could be a real index.
    switch (b) {
        case -30:
        case -31:
        case -32:
        case -35:
        case -36:
        case -37:
            if (!withIterator) {
                return s.real(0.0F, true);
            }
            return s.real(0.0F, false);
        case -52:
            return withIterator ? s.real(undefined, false) : s.real(0.0F, true);
        case -53:
            return withIterator ? s.real(undefined, false) : s.real(2.0F * std::numbers::pi_v<float>, true);
        case -1:
        case -2:
        case -3:
        case -4:
        case -15:
        case -16:
        case -17:
        case -21:
        case -22:
            return s.integer(-1, false);
        default:
            return s.integer(0, false);
    }
}

/// A channel value of the placed stage, as `QVX_DBO_IterCros` gives them; none for channels not listed.
std::optional<float> stage_channel(const QVX_DBO_IterCros& it, int f) {
    using Get = float (QVX_DBO_IterCros::*)() const;
    // Channels 16 to 45 are absent because layer_channel serves them. Other absent channels, such
    // as 47 to 51, end up at the row's own data in channelValue.
    static constexpr std::pair<int, Get> table[] = {
        {2, &QVX_DBO_IterCros::getYs},       {3, &QVX_DBO_IterCros::getZs},       {4, &QVX_DBO_IterCros::getYsc},
        {5, &QVX_DBO_IterCros::getZsc},      {6, &QVX_DBO_IterCros::getA},        {7, &QVX_DBO_IterCros::getAy},
        {8, &QVX_DBO_IterCros::getAz},       {9, &QVX_DBO_IterCros::getIt},       {10, &QVX_DBO_IterCros::getIy},
        {11, &QVX_DBO_IterCros::getIz},      {12, &QVX_DBO_IterCros::getIyz},     {13, &QVX_DBO_IterCros::getEm},
        {14, &QVX_DBO_IterCros::getGm},      {15, &QVX_DBO_IterCros::getGam},     {46, &QVX_DBO_IterCros::getGamm},
        {52, &QVX_DBO_IterCros::getYs_eff},  {53, &QVX_DBO_IterCros::getZs_eff},  {54, &QVX_DBO_IterCros::getYsc_eff},
        {55, &QVX_DBO_IterCros::getZsc_eff}, {56, &QVX_DBO_IterCros::getA_eff},   {57, &QVX_DBO_IterCros::getAy_eff},
        {58, &QVX_DBO_IterCros::getAz_eff},  {59, &QVX_DBO_IterCros::getIt_eff},  {60, &QVX_DBO_IterCros::getIy_eff},
        {61, &QVX_DBO_IterCros::getIz_eff},  {62, &QVX_DBO_IterCros::getIyz_eff}, {63, &QVX_DBO_IterCros::getEm_eff},
        {64, &QVX_DBO_IterCros::getGm_eff},  {65, &QVX_DBO_IterCros::getGam_eff}, {66, &QVX_DBO_IterCros::getGamm_eff},
        {67, &QVX_DBO_IterCros::getAyyy},    {68, &QVX_DBO_IterCros::getAyyz},    {69, &QVX_DBO_IterCros::getAyzz},
        {70, &QVX_DBO_IterCros::getAzzz},    {71, &QVX_DBO_IterCros::getAwy},     {72, &QVX_DBO_IterCros::getAwz},
        {73, &QVX_DBO_IterCros::getAwyy},    {74, &QVX_DBO_IterCros::getAwzz},    {75, &QVX_DBO_IterCros::getCm},
        {76, &QVX_DBO_IterCros::getCms},     {77, &QVX_DBO_IterCros::getWmin},    {78, &QVX_DBO_IterCros::getWmax},
        {79, &QVX_DBO_IterCros::getFysw},    {80, &QVX_DBO_IterCros::getFzsw},    {81, &QVX_DBO_IterCros::getIpsc},
    };
    for (const auto& [channel, get] : table) {
        if (channel == f) {
            return (it.*get)();
        }
    }
    return std::nullopt;
}

/// The layer areas of channels 16 to 45, undefined without a placed stage; none outside them.
std::optional<float> layer_channel(const QVX_DBO_IterCrosData& cd, int f) {
    if (f < 16 || f > 45) {
        return std::nullopt;
    }
    if (!cd.stageReady()) {
        return undefined;
    }
    // Three blocks of ten channels, one per layer: channel 28 is layer 2 in the second block and
    // gives its upper area.
    const auto& l = cd.record->layers[static_cast<std::size_t>((f - 16) % 10)];
    // The total decides for all three blocks, so a layer without a total has no lower or upper
    // area either.
    if (!(l.total_area > 0)) {
        return undefined;
    }
    if (f < 26) {
        return l.lower_area;
    }
    if (f < 36) {
        // An upper area of 0 is reported as undefined, whereas a lower area of 0 is given as it
        // is.
        return l.upper_area > 0 ? l.upper_area : undefined;
    }
    return l.total_area;
}

QString section_type_text(Word word, int language) {
    // Only the low nine bits of a non-negative word name the type, so 0x203 reads as 3. Negative
    // words are compared whole, as masking would destroy the -1.
    const int type = word >= 0 ? (word & 0x1FF) : word;
    const bool english = language == 1;
    switch (type) {
        case -1:
            return english ? "Modified values only" : "Nur modifizierte Werte";
        case 0:
            return english ? "Modified values" : "Modifizierte Werte";
        case 1:
            return english ? "Values only" : "Nur Werte";
        case 2:
            return english ? "Standard type" : "Standard";
        case 3:
            return english ? "Thin walled" : QString::fromUtf8("Dünnwandig");
        case 4:
            return english ? "Solid cross section" : "Vollquerschnitt";
        case 5:
            return english ? "Non effective parts" : "Nichteffektive Bereiche";
        case 6:
            return english ? "FEM mesh" : "FEM-Netz";
        case 9:
            return english ? "Hydraulic" : "Hydraulisch";
        default:
            return "-";
    }
}

}  // namespace

// Handles type 1, the section type as text, and leaves the other types to the base class. A null
// out turns the call into a test of whether the word exists.
int QVX_DBO_ElemCrosData::valueOf(int r, int position, int type, dboReadVal* out, int language) {
    if (type != 1) {
        return QVX_DBO_ElemData::valueOf(r, position, type, out, language);
    }
    // The position carries the word's index in its low part and the text width above it: 2053
    // means word 5, written into 3 words.
    const int count = position / 1024 + 1;
    // A negative position is caught first, because its remainder would be a negative index.
    const std::optional<Word> word = position < 0 ? std::nullopt : wordAt(r, position % 1024);
    if (!out) {
        return word ? ok : none;
    }
    if (!word) {
        out->raw = 0;
        return none;
    }
    qvx_lib_qs2ps(section_type_text(*word, language), reinterpret_cast<Word*>(out), count);
    return ok;
}

// Reads with channel 0, so a code that selects a channel gets no stage value here and is answered
// from the row.
int QVX_DBO_ElemCros::readVal(QVX_DBO_Item* item, QVX_DBO_IterCros* iterator, int row, int a, int code,
                              const int* words, int count, dboReadVal* out, int index, int w, int language) {
    return valueFor(item, iterator, row, a, code, 0, words, count, out, index, w, language);
}

// Reads one value by row number with an iterator of its own that lives only for this call. No item
// and no record are passed on, so raw codes and record codes answer none.
int QVX_DBO_ElemCros::getVal(int row, int position, int type, dboReadVal* out, int language) {
    QVX_DBO_IterCros iterator;
    QVX_DBO_IterCros* used = nullptr;
    // A row below 0 is no row; the lowest integer has no negation to name one.
    const int number = row >= 0 ? getNr(-row) : qvx_dbo_undefined;
    // The steps depend on each other, and the iterator is handed on only if all of them succeed.
    // Otherwise valueFor gets null and uses the defaults for a missing iterator or the row's data.
    if (initIterator(&iterator, 0) == 0 && number > 0 && iterator.setIter(number) == 0) {
        iterator.begin(number);
        used = &iterator;
    }
    return valueFor(nullptr, used, row, 0, position, type, nullptr, 0, out, 0, 1, language);
}

// Sends a code to its source by the range of its base: words of the given record, the raw record
// of the member, values of stage, group or member, the item itself, and last the channels. The
// ranges do not overlap. Only out[index] is written, apart from texts wider than one slot and the
// pair of code -38.
int QVX_DBO_ElemCros::valueFor([[maybe_unused]] QVX_DBO_Item* item, QVX_DBO_IterCros* iterator, int row, int a,
                               int code, int channel, const int* words, int count, dboReadVal* out, int index, int w,
                               int language) {
    if (!out) {
        return none;
    }
    dboReadVal* slot = out + index;
    const Code c = split(code);
    const Slot s{slot, w, language};
    if (c.base <= -6400) {
        const int k = -c.base - 6400;
        // The record must belong to the wanted selector, which its first word holds. Base -6403
        // reads word 3, and an index at or beyond count answers none.
        if (!words || k >= count || words[0] != a) {
            return s.integer(0, false);
        }
        slot->raw = 0;
        slot->i = words[k];
        return ok;
    }
    if (c.base >= -399 && c.base <= -100) {
        return readRaw(item, iterator, slot);
    }
    if (c.base >= -53 && c.base <= -1) {
        const QVX_DBO_IterCrosData* cd = iterator ? iterator->cd_ : nullptr;
        // Stage and group codes are served before the member is looked up, because they are valid
        // while no member is placed.
        if (cd && (c.base == -7 || c.base == -8)) {
            return s.integer(c.base == -7 ? cd->fromStage : cd->toStage, true);
        }
        if (cd && (c.base == -5 || c.base == -6 || (c.base == -29))) {
            // The end test must stand before the dereference of the group iterator below.
            if (!cd->materialReady() || !cd->record || cd->material == cd->record->groups.cend()) {
                return s.integer(c.base == -29 ? 0 : -1, false);
            }
            const sections::GroupKey key = cd->material->first;
            if (c.base == -6) {
                return s.integer(key.group_class, key.group_class >= 0);
            }
            if (c.base == -29) {
                // The key holds two numbers: 2015 gives 2 for code -29 and 15 for code -5. Below
                // 1000 there is no leading part, and the answer is none.
                return key.material >= 1000 ? s.integer(key.material / 1000, true) : s.integer(key.material, false);
            }
            const int number = key.material % 1000;
            const auto* m = cd->member();
            // Number 0 counts as a real number only while a member of kind 190 is placed.
            return s.integer(number, number > 0 || (number == 0 && m && m->kind == 190));
        }
        const sections::ElementEntry* member = cd ? cd->member() : nullptr;
        if (!member) {
            // A group can be placed before any of its members, and its index is then already
            // known. With a point modifier there is no such fallback.
            if (cd && c.base == -1 && !(c.modifier & 6) && cd->groupReady()) {
                return s.integer(static_cast<int>(cd->groupIndex), true);
            }
            return missing_member_value(c.base, s, cd != nullptr);
        }
        if (c.base == -1) {
            const auto v = static_cast<int>((c.modifier & 6) ? cd->point : static_cast<std::int64_t>(cd->groupIndex));
            return s.integer(v, v >= 0);
        }
        if (c.base == -19) {
            Word packed = 0;
            if (const char* text = kind_code(member->kind)) {
                // A kind without a code leaves the word 0, which the next line reports as none.
                qvx_lib_qs2ps(QString::fromLatin1(text), &packed, 1);
            }
            return s.integer(packed, packed != 0);
        }
        return member_value(*cd, *member, c, s, cd->subId);
    }
    if (item && item->getClassId() == QVX_DBO_Item::elem_inr_class) {
        // The class id tested above is what makes this cast valid.
        return static_cast<QVX_DBO_ItemElem*>(item)->read(row, slot, 1);
    }
    return channelValue(iterator, row, code, channel, slot, language);
}

// Lets the item read the member's stored words as if they were a fetched record, and notes the
// highest sub-id the item reports for this member.
int QVX_DBO_ElemCros::readRaw(QVX_DBO_Item* item, QVX_DBO_IterCros* iterator, dboReadVal* slot) {
    QVX_DBO_IterCrosData* cd = iterator ? iterator->cd_ : nullptr;
    const sections::ElementEntry* member = cd ? cd->member() : nullptr;
    slot->raw = 0;
    if (!member || !item) {
        return none;
    }
    const sections::ElementEntry* source = member;
    // increasePoint() moves the iterator, so it stands last and runs only when the other
    // conditions hold. A result other than 0 means no step was made that would have to be undone.
    if (cd->subId > 0 && member->words.size() > 0 && member->words[0] == 300 && cd->increasePoint() == 0) {
        // A cut point visited again reads the block of the member after it.
        source = cd->member() ? cd->member() : member;
        // Steps back after the look ahead, so that the caller's walk goes on from the same member.
        cd->decreasePoint();
    }
    // The request takes a writable buffer. Working on a copy keeps the iterator's own words
    // unchanged.
    std::vector<Word> words = source->words;
    strcDBO_Qdb_Get request;
    request.mode = 1;
    request.index = -100000;
    request.kwh = iterator->getNr();
    // The key stays that of the current member even when the words come from the one after it.
    request.kwl = member->running;
    request.buffer = words.data();
    // The length is in bytes, while recordWords below counts words.
    request.length = static_cast<int>(words.size() * sizeof(Word));
    request.rc = 0;
    request.recordWords = static_cast<int>(words.size());
    request.row = slot;
    // Works in both directions: the current sub-id goes in, and what the item leaves there becomes
    // subIdMax after a successful read.
    request.itemState = static_cast<int>(cd->subId);
    const int result = item->read(request);
    cd->subIdMax = result == 0 ? request.itemState : 0;
    if (request.rc < 3) {
        qvx_qdb_free_ex(request.index, request.kwh, request.kwl);
    }
    return result == 0 ? ok : none;
}

// Tries the placed stage, then its layers, and last the data of the row. Codes outside the channel
// ranges, and calls without an iterator, go straight to the row.
int QVX_DBO_ElemCros::channelValue(QVX_DBO_IterCros* iterator, int row, int code, int channel, dboReadVal* out,
                                   int language) {
    const Code c = split(code);
    const bool channelCode = c.base == 0 || (c.base <= -54 && c.base >= -99);
    const QVX_DBO_IterCrosData* cd = iterator ? iterator->cd_ : nullptr;
    if (channelCode && cd) {
        // The stage's accessors give the undefined value while no stage is placed; other channels are the row's.
        std::optional<float> v = stage_channel(*iterator, channel);
        if (!v) {
            v = layer_channel(*cd, channel);
        }
        if (v) {
            out->raw = 0;
            out->f = *v;
            // An undefined stage value ends the search with none; it is not replaced by the row's
            // value for the same channel.
            return *v != undefined ? ok : none;
        }
    }
    return data()->valueOf(row, code, channel, out, language);
}

// Writes the layer text of the current member and returns a size computed from it, or 0 when there
// is none. The size does not depend on words being given, but w still matters, since layer_text
// adds the name only above 2.
int QVX_DBO_IterCros::elemLayerDef(int* words, int w) const {
    const auto* member = cd_->member();
    if (words && w > 0) {
        // Cleared before the early returns, so that a caller who ignores the result finds no old
        // text.
        words[0] = 0;
    }
    if (!member) {
        return 0;
    }
    const QString text = layer_text(*cd_, *member, w);
    if (text.isEmpty()) {
        return 0;
    }
    if (words && w > 0) {
        qvx_lib_qs2ps(text, words, w);
    }
    // Computed from the full text and not cut to w: "M3" gives 2.
    return static_cast<int>(text.size()) / 2 + 1;
}
