#pragma once
// The drawing attributes that both drawing devices (qvx/g/gks_painter.h, qvx/g/gks_dc.h) keep alike. A colour
// word is read by the device's own rule, given in its header; everything else is the same on both.

class QRect;

namespace qvx::g::gks {
struct DeviceAttributes;
}

class QVX_G_GksAttributes {
  public:
    /// The remainder of division by 16: 1 to 10 kept, anything else (negative types too) 1.
    void SetPolylineType(int type);
    int GetPolylineType();
    /// The colour index of `word` by the device's rule.
    void SetPolylineColor(int word);
    int GetPolylineColor();
    float GetPolylineWidth();
    /// 1 to 5 kept, anything else 3.
    void SetPolymarkerType(int type);
    int GetPolymarkerType();
    /// As SetPolylineColor; flag 0x400 of `word` is kept beside the index.
    void SetPolymarkerColor(int word);
    int GetPolymarkerColor();
    void SetPolymarkerScale(float scale);
    float GetPolymarkerScale();
    /// Style and style index are kept as they are and read when a fill is drawn.
    void SetFillareaStyle(int style);
    int GetFillareaStyle();
    void SetFillareaStyleIndex(int index);
    int GetFillareaStyleIndex();
    /// As SetPolylineColor.
    void SetFillareaColor(int word);
    int GetFillareaColor();
    /// The text flags become `word` without its low byte; the colour as for SetPolylineColor.
    void SetTextColor(int word);
    int GetTextColor();
    void SetTextAlignment(int horizontal, int vertical);
    void GetTextAlignment(int& horizontal, int& vertical);
    void SetTextPath(int path);
    int GetTextPath();
    /// Kept; neither changes the drawing.
    void SetCharacterExpansion(float expansion);
    void SetCharacterSpacing(float spacing);
    /// Without effect: the outputs stay as they are.
    void GetCharacterDirection(float& upX, float& upY, float& baseX, float& baseY);

    void SetClipBox(QRect& box);
    /// Millimetres of a pixel position at the device's resolution, and back (truncated to whole pixels).
    void GetMMFromPixel(int px, int py, float* mx, float* my);
    void GetPixelFromMM(float mx, float my, int* px, int* py);

  protected:
    QVX_G_GksAttributes() = default;
    QVX_G_GksAttributes(const QVX_G_GksAttributes&) = default;
    QVX_G_GksAttributes& operator=(const QVX_G_GksAttributes&) = default;
    ~QVX_G_GksAttributes() = default;

    /// The device's attribute state, which must live as long as the device refers to it.
    void useAttributes(qvx::g::gks::DeviceAttributes& attributes) { attributes_ = &attributes; }

  private:
    qvx::g::gks::DeviceAttributes* attributes_ = nullptr;
};
