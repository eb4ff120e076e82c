#pragma once
// Where and how large a still picture is shown in the full-screen view. All values in twips.

struct PicturePlacement {
    double width = 0;      // shown size
    double height = 0;
    double left = 0;
    double top = 0;
    bool scaled = false;   // the picture is drawn at the shown size instead of its own
    double ratio = 0;      // width / height used, 0 when neither branch computed it
};

struct PlacementInput {
    double width = 0;          // the picture's own size
    double height = 0;
    double viewWidth = 0;
    double viewHeight = 0;
    bool shrink = false;       // gStretchImages
    bool enlarge = false;      // gEnlargeImages
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    bool exactHalves = false;  // centring by exact halves (slide changes) or whole twips (activation)
};

// Shrinks a picture larger than the view to fit, enlarges one of at least 32 x 32 pixels that
// is smaller than the view in both directions to fill its width or height, keeping its
// proportions, and centres it. New sizes are whole twips (halves to even).
PicturePlacement ComputePlacement(const PlacementInput& in);
