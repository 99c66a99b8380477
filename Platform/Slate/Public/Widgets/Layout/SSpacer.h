/*
 * Stores a size attribute whole, so a bound size stays live and GetSize evaluates it on each call;
 * without a given size it is zero.
 */
#pragma once

#include "Widgets/SLeafWidget.h"

/** Empty space of a given size. */
class SSpacer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D(0.0, 0.0)) {}
		SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { SpacerSize = InArgs._Size; }

	FVector2D GetSize() const { return SpacerSize.Get(); }
	void SetSize(TAttribute<FVector2D> InSpacerSize) { SpacerSize = InSpacerSize; }

private:
	TAttribute<FVector2D> SpacerSize;
};
