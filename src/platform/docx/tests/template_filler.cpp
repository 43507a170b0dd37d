// Fills a test template with fixed values, for the read-back test (docx_read_back.py).
//
//   quorvex_docx_template_filler <template> <output> <png> <jpeg> [fail]
//
// Document tokens: {project.name}, {sheet.number}; any other token stays as it is (prints its name with
// "all", below). Record tables:
//   "table: parts"   marks 1, 2, 10, 11 with {mark}, {text}, {detail}, {image} (PNG, JPEG, PNG, nothing to
//                    draw) and a {total} footer; the record with mark 2 keeps one record row only. With
//                    "fail", the second record's {text} throws and nothing is saved.
//   "table: groups"  nesting 2: groups A (items 1, 2) and B (item 3): {group}, {item}, {group_total}
//   "table: empty"   no records
// other tables get no source. With "all" in place of "fail", every record table gets two records whose
// tokens print as their names ("{mark}" as "mark", "{image}" the PNG), and each table line is printed.

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/docx/docx.h"

namespace {

using quorvex::docx::CellValue;
using quorvex::docx::DOCX;
using quorvex::docx::Image;

std::string read_file(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

struct Part {
    std::string mark;
    std::string text;
    std::string picture;
};

class Parts : public DOCX::RecordGeneratorInterface {
  public:
    Parts(std::vector<Part> parts, bool fail) : parts_(std::move(parts)), fail_(fail) {
        minimal_record_rows = [this] { return parts_[row_].mark == "2" ? 1 : -1; };
    }
    bool tables_at_end() const override { return done_; }
    void next_table() override { done_ = true; }
    bool rows_at_end() const override { return row_ >= parts_.size(); }
    void next_row() override { ++row_; }
    int nesting_levels() const override { return 1; }
    CellValue cell_value(const std::string& token) override {
        if (token == "{total}") {
            return std::to_string(row_) + " parts";  // the footer comes after the last record
        }
        const Part& part = parts_.at(row_);
        if (token == "{mark}") {
            return part.mark;
        } else if (token == "{text}") {
            if (fail_ && row_ == 1) {
                throw std::runtime_error("failed on purpose");
            }
            return part.text;
        } else if (token == "{detail}") {
            return "detail " + part.mark;
        } else if (token == "{image}") {
            return Image{part.picture};
        }
        return token;
    }

  private:
    std::vector<Part> parts_;
    bool fail_;
    std::size_t row_ = 0;
    bool done_ = false;
};

class Groups : public DOCX::RecordGeneratorInterface {
  public:
    bool tables_at_end() const override { return group_ >= groups_.size(); }
    void next_table() override { ++group_, item_ = 0; }
    bool rows_at_end() const override { return item_ >= groups_[group_].second.size(); }
    void next_row() override { ++item_; }
    int nesting_levels() const override { return 2; }
    CellValue cell_value(const std::string& token) override {
        const auto& [name, items] = groups_[group_];
        if (token == "{group}") {
            return name;
        } else if (token == "{item}") {
            return std::to_string(items.at(item_));
        } else if (token == "{group_total}") {
            int sum = 0;
            for (int item : items) {
                sum += item;
            }
            return std::to_string(sum);
        }
        return token;
    }

  private:
    std::vector<std::pair<std::string, std::vector<int>>> groups_{{"A", {1, 2}}, {"B", {3}}};
    std::size_t group_ = 0;
    std::size_t item_ = 0;
};

class Named : public DOCX::RecordGeneratorInterface {
  public:
    explicit Named(std::string picture) : picture_(std::move(picture)) {}
    bool tables_at_end() const override { return done_; }
    void next_table() override { done_ = true; }
    bool rows_at_end() const override { return row_ >= 2; }
    void next_row() override { ++row_; }
    int nesting_levels() const override { return 1; }
    CellValue cell_value(const std::string& token) override {
        if (token == "{image}") {
            return Image{picture_};
        }
        return token.substr(1, token.size() - 2);
    }

  private:
    std::string picture_;
    int row_ = 0;
    bool done_ = false;
};

class Empty : public DOCX::RecordGeneratorInterface {
  public:
    bool tables_at_end() const override { return done_; }
    void next_table() override { done_ = true; }
    bool rows_at_end() const override { return true; }
    void next_row() override {}
    int nesting_levels() const override { return 1; }
    CellValue cell_value(const std::string& token) override { return token; }

  private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: quorvex_docx_template_filler <template> <output> <png> <jpeg> [fail]\n";
        return 2;
    }
    const std::string png = read_file(argv[3]);
    const std::string jpeg = read_file(argv[4]);
    const std::string mode = argc > 5 ? argv[5] : "";
    const bool fail = mode == "fail";
    try {
        auto document = DOCX::open(argv[1]);
        document->replace_tokens([&](const std::wstring& token) -> std::wstring {
            if (token == L"{project.name}") {
                return L"Bridge & <Deck> \"A\"";
            } else if (token == L"{sheet.number}") {
                return L"S1";
            }
            return mode == "all" ? token.substr(1, token.size() - 2) : token;
        });
        document->parse_query(
            [&](const std::vector<std::string>& lines) -> std::shared_ptr<DOCX::RecordGeneratorInterface> {
                if (lines.size() < 2 || lines[0] != "@quorvex") {
                    return nullptr;
                } else if (mode == "all") {
                    std::cout << lines[1] << '\n';
                    return std::make_shared<Named>(png);
                } else if (lines[1] == "table: parts") {
                    return std::make_shared<Parts>(
                        std::vector<Part>{{"1", "a & b <c>", png}, {"2", "second\nline", jpeg}, {"10", "ten", png}, {"11", "eleven", ""}},
                        fail);
                } else if (lines[1] == "table: groups") {
                    return std::make_shared<Groups>();
                } else if (lines[1] == "table: empty") {
                    return std::make_shared<Empty>();
                }
                return nullptr;
            });
        document->remove_empty_rows();
        document->remove_empty_tables();
        document->save(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
