#pragma once

// The text filter tests a value's printed text against wildcard patterns ("12*", "1?.5"); the tuple filter
// tests several items row by row: a value passes when, for some row i, every member accepts its item's value
// with its entry i.

#include <QRegExp>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "qvx/dbo/filter.h"

class QVX_DBO_FilterText : public QVX_DBO_Filter {
  public:
    /// In a search pattern, this dimension and this precision stand for any.
    static constexpr int any_dimension = -99999;
    static constexpr int any_precision = -2;

    QVX_DBO_FilterText();
    QVX_DBO_FilterText(const strcItemId& id, int dim, int language, int prec);

    bool operator==(const QVX_DBO_FilterText& other) const;
    bool operator<(const QVX_DBO_FilterText& other) const;

    /// Appends a text and its wildcard pattern (case-sensitive, matched against the whole text). Brackets that
    /// make no set, as in "[12*", match themselves.
    void set(const QString& text);
    int getDim() const { return dim_; }
    void setDim(int dim);
    int getPrec() const { return prec_; }
    void setPrec(int prec);
    int getLanguage() const { return language_; }
    void setLanguage(int language) { language_ = language; }
    const std::vector<QString>* getVector() const { return &texts_; }

    /// The text of one slot whose first four bytes hold `value`: against pattern `index`, or all.
    int check(int index, int value) const;
    int check(int value) const;

    /// A text pattern of class 5 matches when its dimension and precision are those of this filter or any.
    bool compare(const QVX_DBO_Filter* pattern) const override;
    void clear() override;
    QVX_DBO_Filter* copy() const override;
    std::uint64_t size() const override { return texts_.size(); }
    int check(int index, const void* values, int count) const override;
    int check(const void* values, int count) const override;
    /// The text of the bound view's cell as the view prints its column.
    int postCheck(int index, int line) const override;
    int postCheck(int line) const override;
    using QVX_DBO_Filter::check;

  private:
    void derive_format();
    /// The printed text of the value's first `count` words, trimmed.
    QString text_of(const void* cells, int count) const;
    /// How many words of the item's value a record of `count` slots holds: a value that would run past the
    /// record's end is cut there.
    int words_in_record(int count) const;
    QString line_text(int line) const;
    int match(const QString& text) const;
    int match_entry(int index, const QString& text) const;

    std::vector<QString> texts_;
    std::vector<QRegExp> patterns_;
    int dim_ = any_dimension;
    int prec_ = any_precision;
    int language_ = 1;
    char format_[64] = {};
    int formatLength_ = 0;
    float factor_ = 1.0f;
    float tolerance_ = 0.0f;
};

class QVX_DBO_FilterTupel : public QVX_DBO_Filter {
  public:
    QVX_DBO_FilterTupel();
    /// A tuple with `first` as its first member (none for null).
    explicit QVX_DBO_FilterTupel(QVX_DBO_Filter* first);
    QVX_DBO_FilterTupel(const QVX_DBO_FilterTupel& other);
    QVX_DBO_FilterTupel& operator=(const QVX_DBO_FilterTupel& other);
    ~QVX_DBO_FilterTupel() override;

    /// Equal only with the same member objects, so two distinct tuples with members never are.
    bool operator==(const QVX_DBO_FilterTupel& other) const;
    bool operator<(const QVX_DBO_FilterTupel& other) const;

    /// Adds a copy of `member` for its item, unless the item has one; the rows become the fewest entries of
    /// any member. The first member gives the tuple its item.
    void set(QVX_DBO_Filter* member);
    std::uint64_t rows() const { return rows_; }

    bool compare(const QVX_DBO_Filter* pattern) const override;
    void clear() override;
    QVX_DBO_Filter* copy() const override;
    int check(const void* values, int count) const override;
    int postCheck(int line) const override;
    /// Binds the tuple and each member; answers the number of members bound.
    int setResult(QVX_DBO_Result* view) override;
    using QVX_DBO_Filter::check;
    using QVX_DBO_Filter::postCheck;

  private:
    template <class RowTest>
    int rows_test(RowTest&& passes_row) const;

    std::map<strcItemId, std::unique_ptr<QVX_DBO_Filter>> members_;
    std::uint64_t rows_ = 0;
};
