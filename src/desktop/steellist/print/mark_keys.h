#pragma once
// Sort keys of position marks: a mark cut into its prefix, running number and suffix, each written at its
// place in a key of fixed width, numeric parts with leading zeros.

#include <QString>

#include "settings/module_settings.h"

/// A position-mark layout with the start of each part in the key and the key's width.
struct MarkKeyLayout {
    PositionMarkLayout parts;
    int runningStart = 0;
    int prefixStart = 0;
    int suffixStart = 0;
    int width = 0;
};

/// The starts and the width of `layout`'s key.
MarkKeyLayout ComputeColumnGroupWidth(const PositionMarkLayout& layout);

/// The key of `mark`. Parts longer than their length are cut at the key's end.
QString formatColumnValue(const QString& mark, const MarkKeyLayout& layout);
