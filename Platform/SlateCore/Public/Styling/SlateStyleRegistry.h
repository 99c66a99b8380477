#pragma once

#include "CoreMinimal.h"

class ISlateStyle;

/** The registry of style sets by name; a style set must be registered before widgets can use it. */
class SLATECORE_API FSlateStyleRegistry
{
public:
	/** Registers the style set; a second set under a registered name is refused (checked). */
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const FName StyleSetName);
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
};
