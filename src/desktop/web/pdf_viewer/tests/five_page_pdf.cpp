/*
 * Builds a small PDF in memory and writes it out in one go. A body's object number is its place in
 * the list from objects() plus one, and bodies refer to each other by number: 1 catalogue, 2 page
 * tree, 3 font, 4 to 8 pages, 9 to 13 their drawings. Adding or moving a body means changing the
 * constants and literal references too.
 */
#include "five_page_pdf.h"

#include <fstream>
#include <string>
#include <vector>

namespace qvx::qt5::testing {
namespace {

constexpr int page_count = 5;
constexpr int first_page_object = 4;
constexpr int first_content_object = first_page_object + page_count;

std::string page_object(int page) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >>"
           " /Contents " +
           std::to_string(first_content_object + page - 1) + " 0 R >>";
}

std::string content_object(int page) {
    const std::string drawing =
        "0.2 0.4 0.8 rg 60 560 475 200 re f 1 1 1 rg BT /F1 96 Tf 110 620 Td (Page " + std::to_string(page) + ") Tj ET";
    // The length counts the drawing alone, without the line break before endstream.
    return "<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream";
}

std::vector<std::string> objects() {
    std::string kids;
    std::string destinations;
    for (int page = 1; page <= page_count; ++page) {
        const std::string reference = std::to_string(first_page_object + page - 1) + " 0 R";
        kids += reference + " ";
        // Points at the page's top left corner, as the page is 842 high; null leaves the zoom as
        // it is.
        destinations += "/chapter_" + std::to_string(page) + " [" + reference + " /XYZ 0 842 null] ";
    }
    std::vector<std::string> result = {
        "<< /Type /Catalog /Pages 2 0 R /Dests << " + destinations + ">> >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    for (int page = 1; page <= page_count; ++page) {
        result.push_back(page_object(page));
    }
    for (int page = 1; page <= page_count; ++page) {
        result.push_back(content_object(page));
    }
    return result;
}

}  // namespace

void write_five_page_pdf(const std::filesystem::path& file) {
    std::string text = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    const std::vector<std::string> bodies = objects();
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        offsets.push_back(text.size());
        text += std::to_string(index + 1) + " 0 obj\n" + bodies[index] + "\nendobj\n";
    }
    const std::size_t cross_reference = text.size();
    // One entry more than there are objects, 14 for 13, because entry 0 heads the list of free
    // ones.
    text += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // Readers find entries by position, so each is exactly 20 bytes: ten zero-padded digits
        // and ten more characters.
        text += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    text += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(cross_reference) + "\n%%EOF\n";
    // Binary mode keeps each line break one byte, as the offsets assume.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace qvx::qt5::testing
