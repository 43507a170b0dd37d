#pragma once

// The wind standards the library knows, one row each; row 0 stands for none.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace qvx::d::wind {

/// The first four characters of `text`, blank-padded: a code word as the tables hold it.
inline std::string four_characters(std::string_view text) {
    std::string word(text.substr(0, std::min<std::size_t>(text.size(), 4)));
    word.resize(4, ' ');
    return word;
}

struct CodeRow {
    std::string_view code;  ///< the code word, blank-padded to four characters
    bool national_annex;    ///< a national annex of the EN, valid in `country` only
    int country;            ///< dialling code of the annex's country
    int number;             ///< the wind-code number
    int a, b, c;            ///< three numbers of the standard; the library hands on b and c
    std::string_view name;
    std::string_view zones;       ///< comma-separated
    std::string_view categories;  ///< terrain categories, comma-separated
};

inline constexpr std::array<CodeRow, 39> code_rows{{
    {"    ", false, 0, 0, 0, 0, 0, "undefined", "", ""},
    {"EN  ", true, 49, 1, 2, 2, 1, "DIN EN-1991 (2010)", "1,2,3,4", "I,II,III,IV,K,B"},
    {"EN  ", true, 43, 2, 2, 2, 1, "OEN EN-1991-1-4 (2013)", "=Vb NA.1", "II,III,IV"},
    {"EN  ", true, 44, 4, 2, 2, 1, "BS  EN-1991-1-4 (2010)", "=Vb NA.1", "0,I,II,III,IV"},
    {"EN  ", true, 30, 10, 0, 2, 1, "ELOT EN-1991-1-4 (2010)", "1,2", "0,I,II,III,IV"},
    {"EN  ", true, 31, 11, 0, 2, 1, "NEN EN-1991-1-4 (2011)", "I,II,III", "0,I,II,III,IV"},
    {"EN  ", true, 32, 12, 0, 2, 1, "NBN EN-1991-1-4-ANB (2010)", "1,2,3,4", "0,I,II,III,IV"},
    {"EN  ", true, 33, 13, 2, 2, 1, "NF  EN-1991-1-4 (2012)", "1,2,3,4", "0,II,IIIa,IIIb,IV"},
    {"EN  ", true, 34, 14, 2, 2, 1, "UNE EN-1991-1-4 (2007)", "A,B,C", "0,I,II,III,IV"},
    {"EN  ", true, 45, 15, 2, 2, 1, "DS  EN-1991 (2010)", "1,2", "I,II,III,IV,K,B"},
    {"EN  ", true, 46, 16, 2, 2, 1, "SS  EN-1991-1-4 (2008)", "=Vb NA.1", "0,I,II,III,IV"},
    {"EN  ", true, 47, 17, 2, 2, 1, "NS  EN-1991-1-4 (2009)", "=Vb NA.1", "0,I,II,III,IV"},
    {"EN  ", true, 358, 18, 0, 2, 1, "SFS EN 1991-1-4 (2010)", "1,2,3", "0,I,II,III,IV"},
    {"EN  ", true, 39, 19, 0, 2, 1, "UNI EN 1991-1-4 (2007)", "1,2,3,4,5,6,7,8,9", "I,II,III,IV,V"},
    {"EN  ", true, 351, 21, 0, 2, 1, "NP  EN 1991-1-4 (2010)", "A,B", "0,I,II,III,IV"},
    {"EN  ", true, 40, 30, 0, 2, 1, "SR  EN 1991-1-4 (2007)", "1,2,3,4", "0,I,II,III,IV"},
    {"EN  ", true, 42, 31, 0, 2, 1, "CSN EN 1991-1-4 (2013)", "1,2,3,4,5", "I,II,III,IV"},
    {"EN  ", true, 42, 32, 0, 2, 1, "STN EN 1991-1-4 (2010)", "1,2,3,4", "I,II,III,IV"},
    {"EN  ", true, 36, 33, 2, 2, 1, "MSZ EN-1991-1-4 (2007)", "1", "0,I,II,III,IV"},
    {"EN  ", true, 359, 36, 0, 2, 1, "BDS EN 1991-1-4 (2011)", "=Vb NA.G.1", "0,I,II,III,IV"},
    {"EN  ", true, 370, 37, 0, 2, 1, "LST EN 1991-1-4 (2012)", "1,2,3", "0,I,II,III,IV"},
    {"EN  ", true, 371, 38, 0, 2, 1, "LVS EN 1991-1-4 (2011)", "1,2,3", "0,I,II,III,IV"},
    {"EN  ", true, 372, 39, 0, 2, 1, "EVS EN 1991-1-4 (2010)", "1", "0,I,II,III,IV"},
    {"EN  ", true, 385, 45, 0, 2, 1, "HRN EN 1991-1-4 (2012)", "1,2,3,4,5,6,7", "0,I,II,III,IV"},
    {"EN  ", true, 386, 46, 0, 2, 1, "SIST EN 1991-1-4 (2008)", "1,2,3,4", "0,I,II,III,IV"},
    {"EN  ", true, 48, 48, 0, 2, 1, "PN  EN 1991-1-4 (2010)", "1,2,3", "0,I,II,III,IV"},
    // The general EN without annex: its country reads as 0, so it serves a design code of no country.
    {"EN  ", true, 0, 0, 0, 2, 1, "EN  1991-1-4 (2005)", "1,2,3,4", "0,I,II,III,IV"},
    {"ISO ", false, 0, 0, 4, 2, 1, "ISO 4354", "0", "1,2,3,4"},
    {"DIN ", false, 0, 1, 6, 1, 0, "DIN 1055-4 (2004)", "1,2,3,4", "I,II,III,IV,K,B"},
    {"1055", false, 0, 1, 6, 1, 0, "DIN 1055-4 (2004)", "1,2,3,4", "I,II,III,IV,K,B"},
    {"1056", false, 0, 1, 1, 0, 0, "DIN 1056 Anhang A", "I,II,III,IV", ""},
    {"4131", false, 0, 1, 1, 0, 0, "DIN 4131 Anhang A", "I,II,III,IV", ""},
    {"4133", false, 0, 1, 1, 0, 0, "DIN 4133 Anhang A", "I,II,III,IV", ""},
    {"4228", false, 0, 1, 1, 0, 0, "DIN 4228", "1,2,3,4", ""},
    {"__55", false, 0, 1, 1, 0, 0, "DIN 1055 Blatt 40 (1989)", "I,II,III", ""},
    {"VGB ", false, 0, 1, 1, 3, 0, "VGB Richtlinie BTR (2005)", "1,2,3,4", "I,II"},
    {"SIA ", false, 0, 3, 3, 2, 0, "SIA 261", "1,2,3,4", "II,IIa,III,IV"},
    {"IS  ", false, 0, 8, 12, 0, 0, "IS  875 (1987)", "33,39,44,47,50,55", "1A,1B,1C,2A,2B,2C,3A,3B,3C,4A,4B,4C"},
    {"SNIP", false, 0, 9, 2, 0, 0, "SNIP 2.01.07 (1985)", "Ia,I,II,III,IV,V,VI,VII", "A,B,C"},
}};

}  // namespace qvx::d::wind
