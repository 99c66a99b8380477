#pragma once

#include "CoreMinimal.h"

class ISlateStyle;

/** The registry of style sets by name; a style set must be registered before widgets can use it. */
class FSlateStyleRegistry
{
public:
	/** Registers the style set; a second set under a registered name is refused (checked). */
	SLATECORE_API static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	SLATECORE_API static void UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	SLATECORE_API static void UnRegisterSlateStyle(const FName StyleSetName);
	SLATECORE_API static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
};
