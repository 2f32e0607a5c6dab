#pragma once
#include <QFont>

namespace vt::design {

// The window was drawn at 120 pixels per inch. Qt lays widgets out in 96-dpi
// logical pixels and scales those to the screen itself, so design sizes are
// converted once here and the proportions stay as drawn.
constexpr double kScale = 96.0 / 120.0;

constexpr int px(int designPixels)
{
    return int(designPixels * kScale + 0.5);
}

// Tahoma (or the closest font the system has) whose character height is the
// given number of design pixels.
QFont font(int designPixelHeight, bool bold = false);

} // namespace vt::design
