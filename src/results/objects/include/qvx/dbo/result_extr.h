#pragma once

// A view that shows its reference unchanged and answers, per column, the greatest and smallest value, the
// greatest magnitude and the longest value text (the result tables size their columns by it). Extremes are
// computed at the first question after a change and kept.

#include <QString>
#include <map>

#include "qvx/dbo/result.h"

class QVX_DBO_ResultExtr : public QVX_DBO_Result {
  public:
    explicit QVX_DBO_ResultExtr(QVX_DBO_Result* reference = nullptr);
    ~QVX_DBO_ResultExtr() override;

    void setReferenceResult(QVX_DBO_Result* reference) override;
    int sizeLines() override;

    /// The greatest defined value of the column (scaled by its unit factor when asked and its dimension is a
    /// unit's) and through `line` the first line holding it; -99999 without one (line -1, or -99999 when the
    /// view has no lines or no such column).
    double getMaximum(const strcColumnId& id, bool withUnitFactor, int* line);
    double getMinimum(const strcColumnId& id, bool withUnitFactor, int* line);
    /// The greater magnitude of the two extremes (the greatest wins a tie) and its line.
    double getAbsMaximum(const strcColumnId& id, bool withUnitFactor, int* line);
    /// The longest value text of the column; with `withHeader` the short name (line -1) or the unit label
    /// (line -2) when that is longer. Numbers measure only their two extreme lines.
    QString getTextWithMaxLength(const strcColumnId& id, bool withHeader, int* line);
    /// The length of that text, trimmed.
    int getMaxTextLength(const strcColumnId& id, bool withHeader);

  private:
    struct Entry {
        double greatest = -99999.0;
        double smallest = -99999.0;
        int greatestLine = -99999;
        int smallestLine = -99999;
        int textLength = -99999;    ///< -99999: not measured
        int headerLength = -99999;  ///< negated when the unit label is the longer
        int textLine = -99999;
    };

    Entry* extremes(const strcColumnId& id);
    void scan(const QVX_DBO_ColumnProp& column, int lines, Entry& entry);
    void measure_texts(const QVX_DBO_ColumnProp& column, int lines, Entry& entry);
    QString value_text(int line, const QVX_DBO_ColumnProp& column);
    double scaled(double value, int line, const strcColumnId& id, bool withUnitFactor) const;

    std::map<strcColumnId, Entry> entries_;
    int seenUpdateNoResult_ = -1;
    int seenUpdateNoColumns_ = -1;
};
