// The SVG text of plane drawings, compared with the text written out by hand, and a drawing with an arc and
// markup characters read back by xmllint.

#include "qvx/geo/classes/svg_renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qvx::geo::render2d {
namespace {

constexpr double pi = std::numbers::pi;

const std::string page_start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1 Tiny//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd\">\n"
    "\n"
    "<svg version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" ";

/// The SVG text of `element` alone.
std::string svg_of(const Element& element) {
    std::ostringstream out;
    SVGRenderer renderer(out);
    element.render(&renderer);
    return out.str();
}

std::unique_ptr<PolyCurve2d> chain(PolyCurve2dMaker& maker) { return maker.get(); }

/// What xmllint says of the page of `elements` written to a file: empty where it reads as namespace-well-formed
/// XML. Its exit status alone is no proof, since it answers 0 after a namespace error.
std::string xmllint_complaints(const std::vector<const Element*>& elements, const std::string& name) {
    const auto file = std::filesystem::path(testing::TempDir()) / name;
    {
        std::ofstream out(file);
        SVGRenderer(out).render_page(elements);
    }
    std::string said;
    FILE* pipe = popen(("xmllint --noout --nonet '" + file.string() + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return "xmllint could not be started";
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        said += buffer;
    }
    if (pclose(pipe) != 0 && said.empty()) {
        said = "xmllint failed";
    }
    return said;
}

TEST(SVGRenderer, WritesAnEmptyPageWithItsViewBox) {
    std::ostringstream out;
    SVGRenderer renderer(out);
    renderer.render_page({});
    EXPECT_EQ(out.str(), page_start + "> \n</svg>");
    // A width left on the stream put fill characters before the XML declaration, and no reader took the page.
    std::ostringstream wide;
    wide.fill('*');
    wide.width(80);
    SVGRenderer(wide).render_page({});
    EXPECT_EQ(wide.str(), page_start + "> \n</svg>");

    std::ostringstream boxed;
    SVGRenderer framed(boxed);
    framed.setViewBox({0, 0}, {100, 50});
    framed.render_page({});
    EXPECT_EQ(boxed.str(), page_start + "viewBox=\"0 0 100 50\"> \n</svg>");

    boxed.str("");
    framed.setViewBox({-10, 0}, {0, 0});
    framed.render_page({});
    EXPECT_EQ(boxed.str(), page_start + "viewBox=\"-10 0 110 50\"> \n</svg>");

    // A view box that no reader can take, with a corner or a size that is no number or infinite, is left out; so is
    // one of no height, with which a reader draws nothing of the page.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<Point2d, Point2d> beyond[] = {
        {{0, -inf}, {5, 10}},
        {{-1e308, 0}, {1e308, 10}},
        {{0, 0}, {10, std::numeric_limits<double>::quiet_NaN()}},
        {{0, 5}, {100, 5}},
        {{-3, -1e-300}, {4, -1e-300}},
    };
    for (const auto& [a, b] : beyond) {
        SCOPED_TRACE(a.x());
        std::ostringstream page;
        SVGRenderer renderer(page);
        renderer.setViewBox(a, b);
        renderer.render_page({});
        EXPECT_EQ(page.str(), page_start + "> \n</svg>");
    }
}

TEST(SVGRenderer, WritesEachElementWithItsAttributesInKeyOrder) {
    auto line = Line::create({0, 0}, {1.5, 2});
    line->attr("stroke", "black").attr("fill", "none");
    EXPECT_EQ(svg_of(*line), "<line x1=\"0\" y1=\"0\" x2=\"1.5\" y2=\"2\" fill=\"none\" stroke=\"black\" />\n");

    line->attr({{"stroke", "red"}, {"id", "a"}});  // only new keys are taken
    EXPECT_EQ(line->properties.at("stroke"), "black");
    EXPECT_EQ(line->duplicate()->properties.size(), 3u);

    EXPECT_EQ(svg_of(*PolyLine::create({{0, 0}, {1, 2}})), "<polyline \n points=\"0,0 1,2 \"/>\n");

    auto circle = Circle::create({1, 1}, 2);
    EXPECT_EQ(svg_of(circle->duplicate()->scale(3, 1).attr("fill", "red")),
              "<circle cx = \"3\" cy=\"1\" r=\"6\" fill=\"red\" />\n");
    EXPECT_EQ(svg_of(circle->scale(1, 3)), "<circle cx = \"1\" cy=\"3\" r=\"2\" />\n");

    EXPECT_EQ(svg_of(*Text::create("abc", {1, 2}, {1, 0})), "<text x=\"1\" y=\"2\" >\n  abc\n</text>\n");
    EXPECT_EQ(svg_of(*Text::create("abc", {1, 2}, {0, 1})),
              "<text x=\"1\" y=\"2\" transform=\"rotate(90,1,2)\" >\n  abc\n</text>\n");

    Group group;
    group.attr("id", "g");
    group.append(Line::create({0, 0}, {1, 1})).translate(1, 0);
    group.append(SVGElement().create()).setText("<desc>a & b</desc>").setText("<!-- kept -->");
    group.scale(2);
    EXPECT_EQ(svg_of(group),
              "<g id=\"g\" >\n<line x1=\"2\" y1=\"0\" x2=\"4\" y2=\"2\" />\n<desc>a & b</desc>\n<!-- kept -->\n</g>\n");

    // A null child is refused rather than kept for the next transformation or page to dereference.
    EXPECT_THROW(group.append(std::unique_ptr<Line>()), std::invalid_argument);
    EXPECT_EQ(group.children.size(), 2u);
}

TEST(SVGRenderer, EscapesMarkupInAttributesAndTexts) {
    auto text = Text::create("a < b & \"c\"", {0, 0}, {1, 0});
    text->attr("title", "x<'y'>&z");
    EXPECT_EQ(svg_of(*text), "<text x=\"0\" y=\"0\" title=\"x&lt;&apos;y&apos;&gt;&amp;z\" >\n"
                             "  a &lt; b &amp; &quot;c&quot;\n</text>\n");
}

TEST(SVGRenderer, WritesTextsThatAreNoXmlCharactersAsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string given, written;
    } cases[] = {
        {"St\xC3\xBCtze \xE2\x88\x85 \xF0\x9F\x94\xA9", "St\xC3\xBCtze \xE2\x88\x85 \xF0\x9F\x94\xA9"},
        {"St\xFCtze", "St" + replacement + "tze"},         // a byte of another code page
        {"a\x01" "b\tc", "a" + replacement + "b\tc"},       // a control character; the tab stays
        {"\xE6\x97", replacement + replacement},            // a character cut short
        {"\xC0\xBC", replacement + replacement},            // an overlong "<"
        {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
        {"\xEF\xBF\xBE&", replacement + replacement + replacement + "&amp;"},  // U+FFFE
    };
    for (const auto& c : cases) {
        auto text = Text::create(c.given, {0, 0}, {1, 0});
        text->attr("id", c.given);
        EXPECT_EQ(svg_of(*text), "<text x=\"0\" y=\"0\" id=\"" + c.written + "\" >\n  " + c.written + "\n</text>\n")
            << c.given;

        EXPECT_EQ(xmllint_complaints({text.get()}, "svg_renderer_characters.svg"), "") << c.given;
    }
}

TEST(SVGRenderer, LeavesOutAttributesWhoseKeyIsNoXmlName) {
    auto circle = Circle::create({25, 20}, 5);
    circle->attr({{"x\"/><script>", "alert(1)"},
                  {"1st", "a"},
                  {"", "b"},
                  {"a b", "c"},
                  {"_n.1", "d"},
                  {"stroke-width", "2"},
                  {"xlink:href", "#e"},
                  {"\xc3\xa9t\xc3\xa9", "f"}});
    EXPECT_EQ(svg_of(*circle),
              "<circle cx = \"25\" cy=\"20\" r=\"5\" _n.1=\"d\" stroke-width=\"2\" xlink:href=\"#e\" "
              "\xc3\xa9t\xc3\xa9=\"f\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" />\n");
}

TEST(SVGRenderer, LeavesOutKeysThatAreNoNamesInUtf8OrWhosePrefixIsNotDeclared) {
    const struct {
        std::string key;
        bool kept;
    } cases[] = {
        {"st\xFCtze", false},          // a byte of another code page
        {"a\xC3", false},              // a character cut short
        {"a\xC2\xA0" "b", false},      // a no-break space
        {"a\xC3\x97", false},          // a multiplication sign
        {"\xCC\x81" "a", false},       // a combining accent cannot begin a name
        {"a\xCC\x81", true},
        {"\xE4\xB8\xAD", true},
        {":", false},
        {"a:", false},
        {":a", false},
        {"a:b:c", false},
        {"p:a", false},                // no declaration of p
        {"xml:lang", true},
        {"xlink:href", true},          // the renderer declares the link namespace where it is used
    };
    for (const auto& c : cases) {
        auto group = Group::create();
        group->attr(c.key, "v");
        group->append(Circle::create({1, 1}, 2)).attr(c.key, "w");
        auto text = Text::create("t", {0, 0}, {1, 0});
        text->attr(c.key, "v");
        const std::string written = svg_of(*group) + svg_of(*text);
        EXPECT_EQ(written.find(c.key + "=\"v\"") != std::string::npos, c.kept) << c.key << '\n' << written;
        EXPECT_EQ(written.find(c.key + "=\"w\"") != std::string::npos, c.kept) << c.key;

        EXPECT_EQ(xmllint_complaints({group.get(), text.get()}, "svg_renderer_keys.svg"), "") << c.key;
    }
}

TEST(SVGRenderer, KeepsPrefixedKeysWhereTheElementOrAGroupAroundItDeclaresThePrefix) {
    auto group = Group::create();
    group->attr({{"xmlns:p", "urn:example:p"}, {"p:layer", "1"}});
    group->append(Line::create({0, 0}, {1, 1})).attr({{"p:part", "2"}, {"q:part", "3"}});
    group->append(Circle::create({0, 0}, 1)).attr({{"xmlns:q", "urn:example:q"}, {"q:part", "4"}});
    auto after = Line::create({0, 0}, {1, 1});
    after->attr({{"p:part", "5"}, {"xmlns:r", ""}});  // outside the group; an empty declaration is none
    const std::string written = svg_of(*group) + svg_of(*after);
    EXPECT_NE(written.find("p:layer=\"1\""), std::string::npos) << written;
    EXPECT_NE(written.find("p:part=\"2\""), std::string::npos) << written;
    EXPECT_EQ(written.find("q:part=\"3\""), std::string::npos) << written;
    EXPECT_NE(written.find("q:part=\"4\""), std::string::npos) << written;
    EXPECT_EQ(written.find("p:part=\"5\""), std::string::npos) << written;
    EXPECT_EQ(written.find("xmlns:r"), std::string::npos) << written;

    EXPECT_EQ(xmllint_complaints({group.get(), after.get()}, "svg_renderer_prefixes.svg"), "");
}

TEST(SVGRenderer, LeavesOutDeclarationsOfTheReservedNamespacesAndSecondAttributesOfOneExpandedName) {
    const std::string xml = "http://www.w3.org/XML/1998/namespace";
    const std::string xmlns = "http://www.w3.org/2000/xmlns/";
    const std::string link = "http://www.w3.org/1999/xlink";
    const struct {
        std::map<std::string, std::string> given;
        std::vector<std::string> left_out;
    } cases[] = {
        {{{"xmlns:p", xmlns}, {"p:a", "1"}}, {"xmlns:p", "p:a"}},
        {{{"xmlns:p", xml}, {"p:a", "1"}}, {"xmlns:p", "p:a"}},
        {{{"xmlns", xml}, {"id", "1"}}, {"xmlns="}},
        {{{"xmlns", xmlns}, {"id", "1"}}, {"xmlns="}},
        {{{"xmlns:a", "urn:z"}, {"xmlns:b", "urn:z"}, {"a:k", "1"}, {"b:k", "2"}}, {"b:k"}},
        {{{"xmlns:p", link}, {"p:href", "#a"}, {"xlink:href", "#b"}}, {"xlink:href"}},
        {{{"xmlns:p", xml}, {"xmlns:q", "urn:q"}, {"q:lang", "de"}, {"xml:lang", "en"}}, {"xmlns:p"}},
    };
    for (const auto& c : cases) {
        for (const bool on_group : {false, true}) {
            // The declarations on the element itself, or on a group around it.
            auto group = Group::create();
            auto& line = group->append(Line::create({0, 0}, {1, 1}));
            for (const auto& [key, value] : c.given) {
                (on_group && key.starts_with("xmlns") ? static_cast<Element&>(*group) : line).attr(key, value);
            }
            const std::string written = svg_of(*group);
            SCOPED_TRACE(written);
            for (const std::string& key : c.left_out) {
                EXPECT_EQ(written.find(" " + key), std::string::npos) << key;
            }
            if (c.given.contains("id")) {
                EXPECT_NE(written.find("id=\"1\""), std::string::npos);
            }
            EXPECT_EQ(xmllint_complaints({group.get()}, "svg_renderer_reserved.svg"), "");
        }
    }
}

TEST(SVGRenderer, LeavesOutAttributesThatTheElementWritesItself) {
    // A second attribute of one name makes the page unreadable: the element's own geometry stays.
    auto circle = Circle::create({25, 20}, 5);
    circle->attr({{"r", "7"}, {"cx", "0"}, {"fill", "red"}});
    EXPECT_EQ(svg_of(*circle), "<circle cx = \"25\" cy=\"20\" r=\"5\" fill=\"red\" />\n");
    auto line = Line::create({0, 0}, {1, 2});
    line->attr({{"x1", "9"}, {"y2", "9"}, {"stroke", "black"}});
    EXPECT_EQ(svg_of(*line), "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"2\" stroke=\"black\" />\n");
    auto polyline = PolyLine::create({{0, 0}, {1, 1}});
    polyline->attr({{"points", "9,9"}, {"fill", "none"}});
    EXPECT_EQ(svg_of(*polyline), "<polyline fill=\"none\" \n points=\"0,0 1,1 \"/>\n");
    PolyCurve2dMaker maker;
    maker.set_start({0, 0}).line_to({10, 0});
    auto path = Path::create(maker.get());
    path->attr({{"d", "M 9 9"}, {"stroke", "blue"}});
    EXPECT_EQ(svg_of(*path), "<path stroke=\"blue\" d=\"M 0 0 L 10 0 \" />\n");
    // A text's transform is its own only when it is turned.
    const std::map<std::string, std::string> placed{{"x", "9"}, {"transform", "scale(2)"}};
    auto upright = Text::create("a", {1, 2}, {1, 0});
    upright->attr(placed);
    EXPECT_EQ(svg_of(*upright), "<text x=\"1\" y=\"2\" transform=\"scale(2)\" >\n  a\n</text>\n");
    auto turned = Text::create("a", {1, 2}, {0, 1});
    turned->attr(placed);
    EXPECT_EQ(svg_of(*turned), "<text x=\"1\" y=\"2\" transform=\"rotate(90,1,2)\" >\n  a\n</text>\n");
}

TEST(SVGRenderer, WritesPathsWithIntegerSteps) {
    PolyCurve2dMaker maker;
    maker.set_start({0.4, 2.5}).line_to({10.5, -2.5}).line_to({10, 20});
    EXPECT_EQ(svg_of(*Path::create(chain(maker))), "<path d=\"M 0 3 L 11 -3 L 10 20 \" />\n");

    // A line, a left quarter of radius 10, a right three-quarter turn of radius 5 and a line.
    maker.set_start({0, 0}).line_along(10).arc_along(10, pi / 2).arc_along(-5, 1.5 * pi).line_along(4);
    auto path = Path::create(chain(maker));
    path->attr("stroke", "blue");
    EXPECT_EQ(svg_of(*path),
              "<path stroke=\"blue\" d=\"M 0 0 L 10 0 A 10 10 0 0 1 20 10 A 5 5 0 1 0 25 5 L 21 5 \" />\n");
    EXPECT_TRUE(path->duplicate()->properties.empty());
    // A stream that signs positive numbers signs the coordinates and radii, but not an arc's flags, which a path
    // may only hold as 0 or 1: a reader stopped at "+1".
    std::ostringstream signed_out;
    signed_out << std::showpos;
    SVGRenderer signed_renderer(signed_out);
    path->render(&signed_renderer);
    EXPECT_EQ(signed_out.str(),
              "<path stroke=\"blue\" d=\"M +0 +0 L +10 +0 A +10 +10 0 0 1 +20 +10 A +5 +5 0 1 0 +25 +5 "
              "L +21 +5 \" />\n");

    // A path's rounded coordinates are plain decimal digits whatever base or grouping the stream writes integers in,
    // and the stream keeps its base: in hexadecimal -255 came out as "FFFFFFFFFFFFFF01" and 10 as "A", the letter of
    // an arc command, and grouped in thousands 4095 as "4,095", two numbers.
    maker.set_start({-255.4, -10}).line_to({10, -10}).arc_along(8, pi / 2).line_to({18, 4095});
    const auto negative = Path::create(chain(maker));
    const std::string decimal = "<path d=\"M -255 -10 L 10 -10 A 8 8 0 0 1 18 -2 L 18 4095 \" />\n";
    EXPECT_EQ(svg_of(*negative), decimal);
    for (const auto base : {std::ios_base::hex, std::ios_base::oct}) {
        SCOPED_TRACE(base);
        std::ostringstream based;
        based.setf(base, std::ios_base::basefield);
        based.setf(std::ios_base::showbase | std::ios_base::uppercase);
        SVGRenderer based_renderer(based);
        negative->render(&based_renderer);
        EXPECT_EQ(based.str(), decimal);
        EXPECT_EQ(based.flags() & std::ios_base::basefield, base);
    }
    struct Thousands : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::ostringstream grouped;
    grouped.imbue(std::locale(grouped.getloc(), new Thousands));
    SVGRenderer grouped_renderer(grouped);
    negative->render(&grouped_renderer);
    EXPECT_EQ(grouped.str(), decimal);

    // A full circle is written as two halves, each of which draws.
    maker.set_start({1, 0}).arc_to({0, 0}, {1, 0});
    ASSERT_NEAR(maker.curve().length(), 0, 1e-12);  // arc_to from a point to itself is empty ...
    auto circle = PolyCurve2d::create();
    circle->push_back(Arc2d::create({2, 0}, Vector2d(0, 1), 2, 2 * pi));  // ... a tangent full turn is not
    EXPECT_EQ(svg_of(*Path::create(std::move(circle))),
              "<path d=\"M 2 0 A 2 2 0 0 1 -2 0 A 2 2 0 0 1 2 0 \" />\n");

    // So is a circle longer than the largest double, whose half is not: its half station was taken as its end,
    // and both halves drew nothing.
    struct Large {
        double radius, centre_y;
        const char* svg;
    };
    const Large large[] = {
        {3e307, 1e308,
         "<path d=\"M 3e+307 1e+308 A 3e+307 3e+307 0 0 1 -3e+307 1e+308 "
         "A 3e+307 3e+307 0 0 1 3e+307 1e+308 \" />\n"},
        {-3.5e307, 1.4e308,
         "<path d=\"M -3.5e+307 1.4e+308 A 3.5e+307 3.5e+307 0 0 0 3.5e+307 1.4e+308 "
         "A 3.5e+307 3.5e+307 0 0 0 -3.5e+307 1.4e+308 \" />\n"},
    };
    for (const Large& c : large) {
        SCOPED_TRACE(c.radius);
        auto turn = PolyCurve2d::create();
        turn->push_back(Arc2d::create({c.radius, c.centre_y}, Vector2d(0, 1), c.radius, 2 * pi));
        ASSERT_TRUE(std::isinf(turn->length()));
        EXPECT_EQ(svg_of(*Path::create(std::move(turn))), c.svg);
    }

    // So are circles whose ends differ as doubles but are written alike in the digits kept above 1e18, and one
    // whose half length is beyond the largest double: each was written as a single arc back to its start, or as
    // two halves meeting at the end, and drew nothing.
    const Large written_alike[] = {
        {1e20, 1e19,
         "<path d=\"M 1e+20 1e+19 A 1e+20 1e+20 0 0 1 -1e+20 1e+19 A 1e+20 1e+20 0 0 1 1e+20 1e+19 \" />\n"},
        {5e307, 1e308,
         "<path d=\"M 5e+307 1e+308 A 5e+307 5e+307 0 0 1 -5e+307 1e+308 "
         "A 5e+307 5e+307 0 0 1 5e+307 1e+308 \" />\n"},
        {1.5e308, 2e307,
         "<path d=\"M 1.5e+308 2e+307 A 1.5e+308 1.5e+308 0 0 1 -1.5e+308 2e+307 "
         "A 1.5e+308 1.5e+308 0 0 1 1.5e+308 2e+307 \" />\n"},
    };
    for (const Large& c : written_alike) {
        SCOPED_TRACE(c.radius);
        auto turn = PolyCurve2d::create();
        turn->push_back(Arc2d::create({c.radius, c.centre_y}, Vector2d(0, 1), c.radius, 2 * pi));
        EXPECT_EQ(svg_of(*Path::create(std::move(turn))), c.svg);
    }

    // An arc turning more than once round covers its whole circle, and ends at its own end: one of two turns
    // was written as two halves of a turn back to its start, and one of one and a half turns as its last half.
    const struct {
        double radius, turns;
        const char* svg;
    } turning[] = {
        {2, 2, "<path d=\"M 2 0 A 2 2 0 0 1 -2 0 A 2 2 0 0 1 2 0 \" />\n"},
        {100, 1.5,
         "<path d=\"M 100 0 A 100 100 0 0 1 -100 0 A 100 100 0 0 1 100 0 A 100 100 0 0 1 -100 0 \" />\n"},
        {-100, 3.25,
         "<path d=\"M -100 0 A 100 100 0 0 0 100 0 A 100 100 0 0 0 -100 0 A 100 100 0 0 0 0 100 \" />\n"},
    };
    for (const auto& c : turning) {
        SCOPED_TRACE(c.turns);
        auto turn = PolyCurve2d::create();
        turn->push_back(Arc2d::create({c.radius, 0}, Vector2d(0, 1), c.radius, c.turns * 2 * pi));
        EXPECT_EQ(svg_of(*Path::create(std::move(turn))), c.svg);
    }

    // So is an arc just short of a full turn whose ends are written as the same point.
    auto nearly = PolyCurve2d::create();
    nearly->push_back(Arc2d::create({100, 0}, Vector2d(0, 1), 100, 2 * pi - 1e-6));
    EXPECT_EQ(svg_of(*Path::create(std::move(nearly))),
              "<path d=\"M 100 0 A 100 100 0 0 1 -100 0 A 100 100 0 0 1 100 0 \" />\n");
}

TEST(SVGRenderer, LeavesOutPathStepsThatNoReaderCanDraw) {
    // An arc whose radius or angle is no number or infinite was written as "nan" or "inf", at which a reader
    // stops drawing the path; so was a line to such a point. Such a step is left out, and the path moves on to
    // the start of the next step it can draw.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto curve = PolyCurve2d::create();
    curve->push_back(Line2d::create({0, 0}, {10, 0}));
    curve->push_back(Arc2d::create({10, 0}, Vector2d(1, 0), nan, pi / 2));
    curve->push_back(Line2d::create({20, 5}, {30, 5}));
    curve->push_back(Arc2d::create({30, 5}, Vector2d(1, 0), 10, inf));
    curve->push_back(Arc2d::create({40, 5}, Vector2d(1, 0), inf, pi));
    curve->push_back(Arc2d::create({40, 5}, Vector2d(1, 0), 5, pi));
    curve->push_back(Line2d::create({40, 15}, {nan, 15}));
    curve->push_back(Line2d::create({-inf, 0}, {0, 0}));
    curve->push_back(Line2d::create({0, 0}, {0, -7}));
    EXPECT_EQ(svg_of(*Path::create(std::move(curve))),
              "<path d=\"M 0 0 L 10 0 M 20 5 L 30 5 M 40 5 A 5 5 0 0 1 40 15 M 0 0 L 0 -7 \" />\n");

    // A path that can draw nothing is a move to the start of its curve, or to the origin where that is none.
    auto undrawable = PolyCurve2d::create();
    undrawable->push_back(Arc2d::create({3, 4}, Vector2d(0, 1), nan, pi));
    EXPECT_EQ(svg_of(*Path::create(std::move(undrawable))), "<path d=\"M 0 0 \" />\n");
}

TEST(SVGRenderer, LeavesOutElementsThatNoReaderCanDraw) {
    // A coordinate or radius that is no number or infinite was written as "nan" or "inf": a reader cannot draw
    // the element, and may draw it at 0 in that place.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const auto line = Line::create({1, 2}, {nan, 2});
    const auto circle = Circle::create({-inf, 0}, 3);
    const auto round = Circle::create({4, 5}, inf);
    const auto polyline = PolyLine::create({{0, 0}, {2, nan}, {2, 2}});
    const auto text = Text::create("a", {0, inf}, Vector2d(1, 0));
    const auto kept = Line::create({1, 2}, {3, 4});
    std::ostringstream out;
    SVGRenderer(out).render_page({line.get(), circle.get(), round.get(), polyline.get(), text.get(), kept.get()});
    EXPECT_EQ(out.str(), page_start + "> \n<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" />\n</svg>");
}

TEST(SVGRenderer, WritesNumbersNearTheLargestDoubleInDigitsThatReadBackFinite) {
    // In one digit 1.7e308 came out as "2e+308", which a reader takes as infinite and draws nothing of the element
    // or the page. Such a number is written in as many digits as a double needs; the others keep the stream's.
    constexpr double big = 1.7e308;
    const auto line = Line::create({1, 2}, {big, 3});
    const auto circle = Circle::create({-big, 0}, big);
    const auto polyline = PolyLine::create({{0, 0}, {big, -big}});
    const auto text = Text::create("a", {big, 5}, Vector2d(1, 1));
    auto curve = PolyCurve2d::create();
    curve->push_back(Line2d::create({0, 0}, {big, 0}));
    curve->push_back(Arc2d::create({big, 0}, Vector2d(0, 1), big, pi / 4));
    const auto path = Path::create(std::move(curve));
    for (const int digits : {0, 1, 2}) {
        SCOPED_TRACE(digits);
        std::ostringstream out;
        out.precision(digits);
        SVGRenderer renderer(out);
        renderer.setViewBox({-big, 0}, {0, 1});
        renderer.render_page({line.get(), circle.get(), polyline.get(), text.get(), path.get()});
        const std::string page = out.str();
        for (const char* element : {"viewBox=\"", "<line", "<circle", "<polyline", "<text", " L ", " A "}) {
            EXPECT_NE(page.find(element), std::string::npos) << element << '\n' << page;
        }
        EXPECT_NE(page.find("y2=\"3\""), std::string::npos) << page;
        static const std::regex number(R"([-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?)");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), number); it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(std::isfinite(std::strtod(it->str().c_str(), nullptr))) << it->str() << '\n' << page;
        }
    }
}

/// Numbers written with `point` for the decimal point and grouped by `grouping` with `separator`.
struct Punctuation : std::numpunct<char> {
    Punctuation(char point, char separator, std::string grouping)
        : point(point), separator(separator), grouping(std::move(grouping)) {}
    char do_decimal_point() const override { return point; }
    char do_thousands_sep() const override { return separator; }
    std::string do_grouping() const override { return grouping; }
    char point, separator;
    std::string grouping;
};

TEST(SVGRenderer, WritesNumbersAsTheFormatReadsThemWhateverTheStreamsLocaleAndNotation) {
    // Under a locale that groups thousands or writes a decimal comma, "4,095.5" and "2,5" came out, which a reader
    // takes as two numbers, and in hexadecimal notation "0x1.4p+1", which it cannot read. Each stream writes the page
    // that one in the plain locale and notation writes at its precision.
    PolyCurve2dMaker maker;
    maker.set_start({4095.5, -2}).arc_along(2.5, 1).line_to({12345.6, 7});
    const auto path = Path::create(chain(maker));
    const auto line = Line::create({4095.5, 2.5}, {-12345.25, 0.125});
    const auto circle = Circle::create({1.5, 1234567}, 2.5);
    const auto polyline = PolyLine::create({{1e4, 0.5}, {-2.5, 65536}});
    const auto text = Text::create("t", {1234.5, 0.5}, Vector2d(1, 0.5));
    const auto page = [&](std::ostream& out) {
        SVGRenderer renderer(out);
        renderer.setViewBox({-12345.5, -2}, {4096.5, 1234567.5});
        renderer.render_page({path.get(), line.get(), circle.get(), polyline.get(), text.get()});
    };
    std::ostringstream plain;
    plain.precision(8);
    page(plain);
    ASSERT_NE(plain.str().find("x1=\"4095.5\""), std::string::npos) << plain.str();

    const std::locale grouped(std::locale::classic(), new Punctuation('.', ',', "\3"));
    const std::locale comma(std::locale::classic(), new Punctuation(',', '.', "\3"));
    const std::locale spaced(std::locale::classic(), new Punctuation('.', ' ', "\1\2"));
    const struct {
        const char* name;
        std::locale locale;
        std::ios_base::fmtflags notation;
    } streams[] = {
        {"grouped", grouped, {}},
        {"comma", comma, {}},
        {"spaced", spaced, {}},
        {"hexadecimal", std::locale::classic(), std::ios_base::fixed | std::ios_base::scientific},
        {"comma in hexadecimal", comma, std::ios_base::fixed | std::ios_base::scientific},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.name);
        std::ostringstream out;
        out.imbue(stream.locale);
        out.precision(8);
        out.setf(stream.notation, std::ios_base::floatfield);
        page(out);
        EXPECT_EQ(out.str(), plain.str());
        EXPECT_EQ(out.flags() & std::ios_base::floatfield, stream.notation);
        EXPECT_EQ(out.getloc(), stream.locale);
    }
    // Fixed and scientific notation keep their digits under any locale.
    for (const auto notation : {std::ios_base::fixed, std::ios_base::scientific}) {
        std::ostringstream expected;
        std::ostringstream out;
        expected.setf(notation, std::ios_base::floatfield);
        out.setf(notation, std::ios_base::floatfield);
        out.imbue(comma);
        page(expected);
        page(out);
        EXPECT_EQ(out.str(), expected.str());
    }
}

/// A stream buffer that takes `room` characters and refuses the rest, as a full disk does.
struct FullAfter : std::streambuf {
    explicit FullAfter(std::size_t room) : room(room) {}
    int_type overflow(int_type c) override {
        if (room == 0 || traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::eof();
        }
        --room;
        return c;
    }
    std::size_t room;
};

TEST(SVGRenderer, LeavesAFailedWriteInTheStreamWithItsOwnFormat) {
    // A number near the largest double is written in more digits than the stream's; where its write failed on a
    // stream that throws, the stream was left writing seventeen digits for the caller.
    const auto circle = Circle::create({1.5, 2}, 1.7e308);
    const auto text = Text::create("t", {1, 2}, Vector2d(0, 1));
    std::ostringstream whole;
    SVGRenderer(whole).render_page({circle.get(), text.get()});
    for (std::size_t room = 0; room < whole.str().size(); ++room) {
        SCOPED_TRACE(room);
        FullAfter full(room);
        std::ostream out(&full);
        out.precision(1);
        out.exceptions(std::ios_base::badbit);
        EXPECT_THROW(SVGRenderer(out).render_page({circle.get(), text.get()}), std::ios_base::failure);
        EXPECT_TRUE(out.bad());
        EXPECT_EQ(out.precision(), 1);
    }
    // A stream that does not throw keeps the failure in its state.
    FullAfter full(100);
    std::ostream out(&full);
    SVGRenderer(out).render_page({circle.get(), text.get()});
    EXPECT_TRUE(out.bad());
}

TEST(SVGRenderer, WritesHalfTurnsInFewDigitsAtOnce) {
    // In one digit the radius 1.99e6 of a full circle is written 2e6, longer than half its chord, and it was
    // shortened a hundred thousandth at a time: 28,000 times for each half, 1.5 ms a circle.
    auto circle = PolyCurve2d::create();
    circle->push_back(Arc2d::create({1.99e6, 0}, Vector2d(0, 1), 1.99e6, 2 * pi));
    const Path path(std::move(circle));
    std::ostringstream out;
    out.precision(1);
    SVGRenderer renderer(out);
    const auto start = std::chrono::steady_clock::now();
    constexpr int circles = 600;
    for (int i = 0; i < circles; ++i) {
        path.render(&renderer);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "<path d=\"M 1990000 0 A 1e+06 1e+06 0 0 1 -1990000 0 A 1e+06 1e+06 0 0 1 1990000 0 \" />");
}

TEST(SVGRenderer, DrawsTheStepsOfChainsWithinAPath) {
    // A chain held as a segment of the path's curve wrote nothing, and the next step drew a straight line
    // across its place.
    auto inner = PolyCurve2d::create();
    inner->push_back(Line2d::create({10, 0}, {10, 10}));
    inner->push_back(Arc2d::create({10, 10}, Vector2d(0, 1), 5, pi));
    auto innermost = PolyCurve2d::create();
    innermost->push_back(Line2d::create({0, 10}, {0, 20}));
    inner->push_back(std::move(innermost));
    inner->push_back(PolyCurve2d::create());
    auto curve = PolyCurve2d::create();
    curve->push_back(Line2d::create({0, 0}, {10, 0}));
    curve->push_back(std::move(inner));
    curve->push_back(Line2d::create({0, 20}, {-5, 20}));
    EXPECT_EQ(svg_of(*Path::create(std::move(curve))),
              "<path d=\"M 0 0 L 10 0 L 10 10 A 5 5 0 0 1 0 10 L 0 20 L -5 20 \" />\n");
}

/// An arc step of a path as an SVG reader draws it: from one point to another on the circle about `centre`.
struct DrawnStep {
    long double from_x, from_y, to_x, to_y;
    Point2d centre;
    long double radius;
    bool positive;  // turning towards the positive angles
};

/// The arc steps of `path` as an SVG reader draws them: the written radius widened to half the step's chord where
/// it is shorter, the centre on the side the flags give. A step back to its own start draws nothing.
std::vector<DrawnStep> drawn_steps(const std::string& path) {
    std::istringstream in(path.substr(path.find("d=\"") + 3));
    std::string command;
    long double x = 0;
    long double y = 0;
    std::vector<DrawnStep> steps;
    while (in >> command && command != "\"") {
        if (command == "M" || command == "L") {
            in >> x >> y;
            continue;
        }
        long double r = 0;
        long double ry = 0;
        int rotation = 0;
        int large = 0;
        int sweep = 0;
        long double to_x = 0;
        long double to_y = 0;
        in >> r >> ry >> rotation >> large >> sweep >> to_x >> to_y;
        const long double half_x = (to_x - x) / 2;
        const long double half_y = (to_y - y) / 2;
        const long double half = std::hypot(half_x, half_y);
        if (half != 0) {
            const long double h = r > half ? std::sqrt((r - half) * (r + half)) : 0;
            const long double side = (large != sweep ? 1 : -1) / half;
            const Point2d centre(static_cast<double>(x + half_x - side * h * half_y),
                                 static_cast<double>(y + half_y + side * h * half_x));
            steps.push_back({x, y, to_x, to_y, centre, std::max(r, half), sweep == 1});
        }
        x = to_x;
        y = to_y;
    }
    return steps;
}

std::vector<Point2d> drawn_centres(const std::string& path) {
    std::vector<Point2d> centres;
    for (const DrawnStep& step : drawn_steps(path)) {
        centres.push_back(step.centre);
    }
    return centres;
}

/// The farthest that a point of an arc step of `path`, as an SVG reader draws it, lies from the circle of `radius`
/// about `centre`.
long double farthest_drawn_from(const std::string& path, const Point2d& centre, long double radius) {
    long double farthest = 0;
    for (const DrawnStep& step : drawn_steps(path)) {
        const long double from = std::atan2(step.from_y - step.centre.y(), step.from_x - step.centre.x());
        long double turn = std::atan2(step.to_y - step.centre.y(), step.to_x - step.centre.x()) - from;
        if (step.positive != (turn > 0)) {
            turn += step.positive ? 2 * std::numbers::pi_v<long double> : -2 * std::numbers::pi_v<long double>;
        }
        constexpr int samples = 64;
        for (int i = 0; i <= samples; ++i) {
            const long double angle = from + turn * i / samples;
            const long double x = step.centre.x() + step.radius * std::cos(angle) - centre.x();
            const long double y = step.centre.y() + step.radius * std::sin(angle) - centre.y();
            farthest = std::max(farthest, std::abs(std::hypot(x, y) - radius));
        }
    }
    return farthest;
}

TEST(SVGRenderer, DrawsHalfTurnsOnTheirOwnCircle) {
    // A half turn, of a whole turn or of an arc, is written between two points rounded as written, and a radius
    // written in six digits: where the radius came out longer than half the chord, an SVG reader drew the half
    // about a centre 4,670 units off, for a circle of radius 3119646.5 about the origin, and 270 units off for one
    // of 123456.7. The centres drawn are worked out as the SVG format asks of a reader.
    const struct {
        Point2d centre;
        double radius, turns;
    } cases[] = {
        {{0, 0}, 3119646.543851561, 1},
        {{1000.25, -3000.5}, 123456.7, 1.5},
        {{-7.5, 2}, -98765.4321, 3},
        {{5e5, 5e5}, 2718281.828, 2 + 1e-12},
        {{0, 1e19}, 2.5e20 / 3, 1},
        {{3e229, 0}, 9.501600501871713e229, 0.5},
        {{1.4e16, -1.4e17}, 9.037656810110587e16, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        auto turn = PolyCurve2d::create();
        const double r = std::abs(c.radius);
        turn->push_back(Arc2d::create({c.centre.x() + r, c.centre.y()}, Vector2d(0, c.radius > 0 ? 1 : -1), c.radius,
                                      c.turns * 2 * pi));
        const std::string path = svg_of(*Path::create(std::move(turn)));
        const double written = r < 1e18 ? 2 : 1e-5 * r;  // what rounding as written moves a point by
        const std::vector<Point2d> centres = drawn_centres(path);
        ASSERT_FALSE(centres.empty()) << path;
        for (const Point2d& drawn : centres) {
            EXPECT_LT(drawn.distanceTo(c.centre), written) << path;
        }
    }
    // Two turns and a little of a circle that leaves the doubles half a turn from its start is no half turn: it
    // keeps its radius, where the sum of its centre's distance and radius beyond the largest double took it for one.
    auto beyond = PolyCurve2d::create();
    beyond->push_back(Arc2d::create({0, 0}, Vector2d(0, 1), 1.7e308, 2.005 * 2 * pi));
    EXPECT_NE(svg_of(*Path::create(std::move(beyond))).find("A 1.7e+308 1.7e+308 "), std::string::npos);
}

TEST(SVGRenderer, DrawsArcsNearHalfAndWholeTurnsOnTheirCircle) {
    // Near a half turn a radius written in six digits, and near a whole turn the rounding of the ends, moved the
    // centre that an SVG reader draws an arc step about: the arc of radius 123456.7 turning half a turn and 2e-4
    // was drawn 12 units off its circle, one of 451381.3 turning two turns less 3e-4 68 units, both five times
    // what writing moves a point by. The points drawn are worked out as the SVG format asks of a reader.
    const struct {
        Point2d centre;
        double radius, angle;
        int digits = 6;
        std::ios_base::fmtflags notation = {};
    } cases[] = {
        {{0, 0}, 123456.7, pi + 2e-4},
        {{1000.25, -3000.5}, -451381.3, 4 * pi - 3e-4},
        {{-7.5, 2}, 98765.4321, 3 * pi - 1e-3},
        {{0, 0}, 30786.27, 2 * pi - 1e-2},
        {{-250, 40}, -7777.7, pi - 3e-3},
        // In three digits the radius 61900 is so much shorter that a centre height of the first order in its
        // rounding was a third short.
        {{-0.84, 0}, 61945.68, 3.0615, 3},
        // In sixteen and seventeen digits the radius of a half turn read back as a double was no longer than half
        // its chord, but as written it was longer by a few units, which put the centre 1e7 to 1e9 units off.
        {{132640486.20982507, 11.62748506230129}, 3.727354442010562e17, 20.420352248247838, 16},
        {{-331.7682666248396, 88.43087068199065}, 1.2415244555716762e18, 10.995574287564276, 17},
        {{48.89198427406518, 730.5074837395948}, -1.0971979504342458e17, 14.137170234524831, 17},
        // So was the radius of a step of a little less than a half turn, as the reader's height of the centre
        // over the chord takes its rounding at a thousand times: 77 times the last digit off.
        {{932535.1357344845, 119465764748.0733}, 7.610177020295605e19, 12.56328186775634, 16},
        // Far from the origin the rounding of the centre's coordinates was taken for that of the ends, which are
        // written in units all the same: an arc of radius 100 turning 130 degrees 1e7 units out was written as a
        // half turn 33 units off its circle, and one of 2966.8 in four digits 1,009 units off.
        {{1e7, 0}, 100, 130 * pi / 180},
        {{2.8e6, 8.4e6}, -2966.8, pi + 0.6, 4},
        // In fixed notation the precision counts the digits after the point, and in scientific those after the
        // first. Taken as significant digits, a radius of 7.8e11 in one decimal was drawn 3.7e11 off, one of 250
        // 6.3e6 out in three decimals 101 off, and one of 5.07e11 in ten digits after the first 20,258 off.
        {{0, 0}, 7.8e11, pi + 0.8, 1, std::ios_base::fixed},
        {{-6.3e6, 2e5}, 250, pi + 0.7, 3, std::ios_base::fixed},
        {{5.9e14, 7.9e11}, 5.0702168104e11, pi - 2e-5, 10, std::ios_base::scientific},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const double r = std::abs(c.radius);
        auto arc = PolyCurve2d::create();
        arc->push_back(Arc2d::create({c.centre.x() + r, c.centre.y()}, Vector2d(0, c.radius > 0 ? 1 : -1), c.radius,
                                     c.angle));
        std::ostringstream out;
        out.precision(c.digits);
        out.setf(c.notation, std::ios_base::floatfield);
        SVGRenderer renderer(out);
        Path(std::move(arc)).render(&renderer);
        const std::string path = out.str();
        // What writing moves a point or the radius by: a unit, as the ends are rounded to units, or the last of the
        // digits of the radius (and of the ends where they are beyond 1e18 and written in those digits).
        const double last_digit = c.notation == std::ios_base::fixed        ? std::pow(10.0, -c.digits)
                                  : c.notation == std::ios_base::scientific ? r * std::pow(10.0, -c.digits)
                                                                            : r * std::pow(10.0, 1 - c.digits);
        const double written = std::max(1.0, last_digit);
        EXPECT_LT(farthest_drawn_from(path, c.centre, r), 2 * written) << path;
    }
    // An arc that a reader draws on its circle as it stands keeps its one step, though its ends are rounded.
    auto kept = PolyCurve2d::create();
    kept->push_back(Arc2d::create({538.6, 0}, Vector2d(0, 1), 795, 5.59053802426633));
    EXPECT_EQ(svg_of(*Path::create(std::move(kept))), "<path d=\"M 539 0 A 795 795 0 1 1 355 -508 \" />\n");
}

TEST(SVGRenderer, DrawsArcsOnTheirCircleFromWhereTheStepBeforeEnded) {
    // A path goes on from where its step before ended as written, and segments of a chain that meet within a unit
    // may be rounded to neighbouring integers. A half turn sized for its own start then drew from a point half a unit
    // nearer its end, with a radius longer than the half chord there: 1,000 units off a circle of radius 1e6, 351 off
    // one of 123456.51 turned whole, and 95,000 off one of 3.66e10 turned one and a half times.
    const struct {
        Point2d before;  // where the line before the arc ends
        Point2d centre;
        double radius, angle;
        int digits = 6;
    } cases[] = {
        {{1000000.49, 0}, {0.51, 0}, 1e6, pi},
        {{123456.49, 0}, {0, 0}, 123456.51, 2 * pi},
        {{-20.5, 9e9}, {-3.6641488e10 - 20.49, 9e9}, 3.6641488e10, 3 * pi, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        auto curve = PolyCurve2d::create();
        curve->push_back(Line2d::create({c.before.x(), c.before.y() - 10}, c.before));
        curve->push_back(Arc2d::create({c.centre.x() + c.radius, c.centre.y()}, Vector2d(0, 1), c.radius, c.angle));
        std::ostringstream out;
        out.precision(c.digits);
        SVGRenderer renderer(out);
        Path(std::move(curve)).render(&renderer);
        EXPECT_LT(farthest_drawn_from(out.str(), c.centre, c.radius), 2) << out.str();
    }
}

TEST(SVGRenderer, WritesPagesThatXmllintReads) {
    PolyCurve2dMaker maker;
    maker.set_start({0, 0}).line_along(50).arc_along(20, pi).line_along(50).close();
    Group group;
    group.attr("id", "<&group>");
    group.append(Path::create(maker.get())).attr("stroke", "black").attr("fill", "none");
    group.append(Text::create("x < y && y > \"z\" 'q'", {5, 5}, {1, 1})).attr("font-family", "A&B");
    group.append(Circle::create({25, 20}, 5))
        .attr("style", "fill:red;\"")
        .attr("x\"/><script>", "alert(1)")
        .attr("r", "7");

    const auto file = std::filesystem::path(testing::TempDir()) / "svg_renderer_test.svg";
    {
        std::ofstream out(file);
        SVGRenderer renderer(out);
        renderer.setViewBox({-10, -10}, {120, 60});
        renderer.render_page({&group});
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" A 20 20 0 0 1 50 40 "), std::string::npos) << text;
    EXPECT_EQ(text.find("script"), std::string::npos) << text;
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file.string() + "'").c_str()), 0) << text;
}

}  // namespace
}  // namespace qvx::geo::render2d
