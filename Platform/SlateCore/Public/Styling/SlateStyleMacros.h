#pragma once

#include "Brushes/SlateImageBrush.h"

// Brushes made inside a style set's set-up, from files under its content root.
#define IMAGE_BRUSH(RelativePath, ...) FSlateImageBrush(RootToContentDir(RelativePath, TEXT(".png")), __VA_ARGS__)
