/*
 * Holds one child together with optional size requests, and computes no layout in the code here.
 * Each request is kept as an attribute, so a bound size is evaluated again whenever its getter is
 * called. Width and height overrides and minimums can be replaced later through setters, while the
 * maximums have none.
 */
#pragma once

#include "Types/SlateStructs.h"
#include "Widgets/SCompoundWidget.h"

/** A widget that gives its one child fixed, minimum or maximum sizes. Headless: keeps the sizes asked for. */
class SBox : public SCompoundWidget
{
public:
	/* The size arguments get no default here, so one that is left out stays unset, which differs
	   from a size of zero. */
	SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(0.0f)) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	/* Replaces the current child; the shared reference rules out a null widget. */
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetWidthOverride(TAttribute<FOptionalSize> InWidthOverride) { WidthOverride = InWidthOverride; }
	void SetHeightOverride(TAttribute<FOptionalSize> InHeightOverride) { HeightOverride = InHeightOverride; }
	void SetMinDesiredWidth(TAttribute<FOptionalSize> InMinDesiredWidth) { MinDesiredWidth = InMinDesiredWidth; }
	void SetMinDesiredHeight(TAttribute<FOptionalSize> InMinDesiredHeight) { MinDesiredHeight = InMinDesiredHeight; }
	/** Headless: the sizes asked for (unset when not given). */
	FOptionalSize GetWidthOverride() const { return WidthOverride.Get(FOptionalSize()); }
	/* The fallback applies only when the attribute was never set: after SetWidthOverride(200.0f)
	   alone, the width reads 200 and this still reads unset. */
	FOptionalSize GetHeightOverride() const { return HeightOverride.Get(FOptionalSize()); }
	FOptionalSize GetMinDesiredWidth() const { return MinDesiredWidth.Get(FOptionalSize()); }
	FOptionalSize GetMinDesiredHeight() const { return MinDesiredHeight.Get(FOptionalSize()); }
	FOptionalSize GetMaxDesiredWidth() const { return MaxDesiredWidth.Get(FOptionalSize()); }
	FOptionalSize GetMaxDesiredHeight() const { return MaxDesiredHeight.Get(FOptionalSize()); }

private:
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
};
