#include "Math/Color.h"

const FLinearColor FLinearColor::White{1.0f, 1.0f, 1.0f, 1.0f};
const FLinearColor FLinearColor::Black{0.0f, 0.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Transparent{0.0f, 0.0f, 0.0f, 0.0f};
const FLinearColor FLinearColor::Red{1.0f, 0.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Green{0.0f, 1.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Blue{0.0f, 0.0f, 1.0f, 1.0f};
const FLinearColor FLinearColor::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
const FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1.0f};
