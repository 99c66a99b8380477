#pragma once

#include "CoreMinimal.h"

/** Effects a draw element is drawn with. */
enum class ESlateDrawEffect : uint8
{
	None = 0,
	NoBlending = 1 << 0,
	PreMultipliedAlpha = 1 << 1,
	NoGamma = 1 << 2,
	InvertAlpha = 1 << 3,
	DisabledEffect = 1 << 4,
};
