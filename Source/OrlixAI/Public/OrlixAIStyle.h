#pragma once

#include "CoreMinimal.h"

class FSlateStyleSet;
class ISlateStyle;

/** The plug-in's style set "OrlixAIStyle" with the toolbar icons, registered from start-up to shut-down. */
class ORLIXAI_API FOrlixAIStyle
{
public:
	/** Creates and registers the style set; does nothing when it exists. */
	static void Initialize();
	/** Unregisters and releases the style set when it exists. */
	static void Shutdown();
	/** The style set; Initialize must have run. */
	static const ISlateStyle& Get();
	static FName GetStyleSetName();

private:
	static TSharedRef<FSlateStyleSet> Create();

	static TSharedPtr<FSlateStyleSet> StyleInstance;
};
