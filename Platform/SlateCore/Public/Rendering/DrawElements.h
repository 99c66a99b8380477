#pragma once

#include "CoreMinimal.h"
#include "Rendering/DrawElementTypes.h"

/** The draw elements one paint pass of a window produced. Headless: they are kept for inspection, not rendered. */
class FSlateWindowElementList
{
public:
	FSlateWindowElementList() = default;
	FSlateWindowElementList(const FSlateWindowElementList&) = delete;
	FSlateWindowElementList& operator=(const FSlateWindowElementList&) = delete;

	FSlateDrawElement& AddUninitialized() { return Elements.AddDefaulted_GetRef(); }
	/** Every element made so far, in the order it was made. */
	const TArray<FSlateDrawElement>& GetUncachedDrawElements() const { return Elements; }
	void ResetElementList() { Elements.Reset(); }

private:
	TArray<FSlateDrawElement> Elements;
};
