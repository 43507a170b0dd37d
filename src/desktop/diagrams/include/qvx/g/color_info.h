#pragma once
// Colour and width palettes: sixteen colours (0x00BBGGRR, colour 0 the background) and sixteen line width
// factors under a name, with the pen mode of the device-context devices. Palettes are kept in the user's
// profile, section "ColorBundles", one text each:
//
//     name,,c0,c1,...,c15,,w0,w1,...,w15,,penstyle
//
// colours in hex, widths and pen style in decimal; trailing parts may be missing. Five palettes are built in
// ("ScreenWhite_Default", "ScreenBlack_Default", "PrinterColor_Default", "PrinterBlackWhite_Default",
// "ColorToThickness_Default"); the user's own are stored as "UserDef1", "UserDef2", ... with their count in
// "UserDefines". Besides them the four older numbered palettes 0 to 3 ("ScreenWhite", "ScreenBlack",
// "PrinterColor" colours, "PrinterBlackWhite" widths) are read and written by index.

#include <QString>
#include <array>
#include <map>
#include <memory>

#include <qvx/t/string.h>

#include "qvx/g/gks_types.h"

class tColorInfo {
  public:
    static constexpr int entry_count = 16;

    /// Black colours, widths 0, no name, user-defined, pen mode 1.
    tColorInfo();
    /// The defaults, then `text` read as a palette text; a bare name without ",," sets nothing.
    explicit tColorInfo(const QString& text);
    explicit tColorInfo(const QVX_T_String& text);
    explicit tColorInfo(const wchar_t* text);
    tColorInfo(const tColorInfo& other);
    tColorInfo& operator=(const tColorInfo& other);
    virtual ~tColorInfo();

    int getAnzColors() const { return entry_count; }
    int getAnzWidth() const { return entry_count; }
    /// Entry `i` of 0 to 15; outside that range 0 is read and nothing is written.
    unsigned long getColor(int i) const;
    void setColor(int i, unsigned long colour);
    int getWidth(int i) const;
    void setWidth(int i, int width);

    QVX_T_String getName() const;
    void getName(QString& name) const;
    void setName(const QString& name);
    /// The profile key the palette is stored under, as "ScreenWhite_Default" or "UserDef3".
    QVX_T_String getProfileName() const;
    void getProfileName(QString& name) const;
    void setProfileName(const QString& name);
    /// The palette text that stands for this palette when the profile holds none.
    void setDefault(const QVX_T_String& text);
    QVX_T_String getDefault() const;
    bool isUserdefined() const;
    void setUserdefined(bool userDefined);
    penstyles getPenStyle() const;
    void setPenStyle(penstyles style);

    /// Reads a palette text into this palette: the name before the first ",,", then as many colours, widths
    /// and the pen style as parse (the rest stays). A pen style outside 0 to 2 reads as 1. A text without ",,"
    /// changes nothing. The user-defined flag, profile name and default text are kept.
    void ReadProfileString(const QString& text);
    void ReadProfileString(const QVX_T_String& text);
    void ReadProfileString(const wchar_t* text);
    /// Reads the default text.
    void ReadDefaultProfileString();
    /// Reads the text stored under the profile name (the default text when none is stored), if not empty.
    void GetProfileStringW();
    /// The palette text of this palette (colours lower-case hex, widths three wide); stores nothing.
    void WriteProfileStringW(QVX_T_String& out) const;
    /// Loads the stored palette of this palette's name: a user-defined one first, then a built-in one. When
    /// there is none, loads "ScreenWhite_Default" and answers false.
    int QvxGetPalette();

  private:
    struct Data;
    std::unique_ptr<Data> data_;
};

/// All named palettes by name; owns them. Copies copy the palettes.
class CAllColorInfo : public std::map<QVX_T_String, tColorInfo*> {
  public:
    CAllColorInfo() = default;
    CAllColorInfo(const CAllColorInfo& other);
    CAllColorInfo& operator=(const CAllColorInfo& other);
    ~CAllColorInfo();

    /// Deletes every palette and empties the map.
    void RemoveAll();
    /// Adds the user-defined palettes and then the built-in ones from the profile; a palette replaces an
    /// earlier one of its name. Answers 1.
    int readAllPalettes();
    /// Stores every palette: user-defined ones renumbered from 1 in name order under "UserDef<n>", built-in
    /// ones under their profile names, then the count under "UserDefines". Answers 1.
    int writeAllPalettes();
    /// Puts `palette` (owned from now on) under its name, deleting a palette it replaces.
    void put(tColorInfo* palette);
};

/// The stored colours of numbered palette `index` (0 to 2; its default when none is stored) into
/// `colours`; answers how many of the sixteen values parsed, the rest left as they were. Answers 0 for any
/// other index, the width table 3 included.
int QvxGetColorPalette(int index, unsigned long colours[16]);
/// The same from the default text of `index`.
int QvxGetColorPaletteDefault(int index, unsigned long colours[16]);
/// Stores sixteen colours as numbered palette `index` (0 to 2); answers 1, or 0 with nothing stored for any
/// other index.
int QvxSetColorPalette(int index, unsigned long colours[16]);
/// The stored widths of numbered palette 3, whatever `index` is; answers how many parsed.
int QvxGetWidthPalette(int index, int widths[16]);
/// The widths parsed from the default text of `index` (3); answers how many parsed, 0 for another index.
int QvxGetWidthPaletteDefault(int index, int widths[16]);
/// Stores sixteen widths as numbered palette `index` (3); answers 1, or 0 with nothing stored for a colour
/// table or an index outside 0 to 3.
int QvxSetWidthPalette(int index, int widths[16]);
