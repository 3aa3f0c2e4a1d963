// The view rectangle every map layer's per-frame draw takes, in map units.
#pragma once

// x grows to the right and y grows with the map's rows, so xMinimum <= xMaximum and yMinimum <= yMaximum; a layer
// draws at positions relative to (xMinimum, yMinimum). The margins widen the rectangle on every side by what the
// zoomed-out view shows beyond it. One type for every layer, so no caller can hand one layer its edges in another
// order than the rest.
struct LayerView {
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
    double marginX = 0.0;
    double marginY = 0.0;
};
