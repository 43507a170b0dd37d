#pragma once

// The settings by which a cross-section iterator draws the elements of a section as point lists.

/// How `getContour` and `getPoints` draw the elements of a section.
class QVX_DBO_CROS_CtrlContour {
  public:
    QVX_DBO_CROS_CtrlContour();
    QVX_DBO_CROS_CtrlContour(const QVX_DBO_CROS_CtrlContour& other);
    QVX_DBO_CROS_CtrlContour& operator=(const QVX_DBO_CROS_CtrlContour& other);
    ~QVX_DBO_CROS_CtrlContour();

    /// Sets the mode, element, bar and contour bits; the sizes and factors keep their values.
    void setMode(int mode, int elementBits, int barBits, int contourBits);

    struct Settings {
        /// 1: circles become polygons of `circlePoints` points, else their centre.
        int mode = 0;
        /// 1 panels and 2 welds with their thickness; 4 a rectangle element with its width turned along its
        /// segment; 8 rectangle elements left out and polygon elements drawn.
        int elementBits = 7;
        /// 1 rings of circular reinforcement; 2 and 4 line reinforcement by its shape, 4 also bars counted and
        /// drawn; 8 point bars and rings as their centre; 0x10 rings with a thickness.
        int barBits = 1;
        /// 1 a list of more than two points closed; 2 following polygons and cuts joined; 4 points with flag 1
        /// left out.
        int contourBits = 1;
        int circlePoints = 24;
        int barPoints = 12;
        float spacingFactor = 2.5F;  ///< bar spacing is (factor + 1) × bar diameter
        float spacingLimit = 1.0F;   ///< a fifth of it bounds the bar spacing along lines
        float gapFactor = 10.0F;
        float width = 0.005F;  ///< of thin lines and rings
    };
    const Settings& settings() const { return *s_; }

  private:
    Settings* s_;
};
