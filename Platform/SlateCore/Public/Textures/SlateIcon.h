#pragma once

#include "CoreMinimal.h"

struct FSlateBrush;
class ISlateStyle;

/** An icon named by its style set and its brush name in that set. */
struct FSlateIcon
{
	SLATECORE_API FSlateIcon();
	/** Headless: the small and status overlay icons are not drawn, so their names are not kept. */
	SLATECORE_API FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName = NAME_None,
		const FName InStatusOverlayStyleName = NAME_None);

	const FName& GetStyleSetName() const { return StyleSetName; }
	const FName& GetStyleName() const { return StyleName; }
	/** The registered style set, or null when it is not registered. */
	SLATECORE_API const ISlateStyle* GetStyleSet() const;
	/** The brush from the registered style set, or null when the set is not registered. */
	SLATECORE_API const FSlateBrush* GetIcon() const;
	bool IsSet() const { return bIsSet; }

	bool operator==(const FSlateIcon& Other) const
	{
		return StyleSetName == Other.StyleSetName && StyleName == Other.StyleName && bIsSet == Other.bIsSet;
	}

private:
	FName StyleSetName;
	FName StyleName;
	bool bIsSet = false;
};
