#include "scene/miniature.h"

#include <algorithm>

float MiniatureScale = 1.0f;

float MiniatureScaleFor(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    const double window = double(windowWidth) * windowHeight, screen = double(screenWidth) * screenHeight;
    if (window * 4 >= screen) return 1.0f;
    return std::min(1.0f, float(windowWidth) / float(screenWidth));
}
