#pragma once

#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/SCompoundWidget.h"

/** A widget drawn with a brush behind its one child. Headless: keeps its brush, padding, colour and alignment. */
class SBorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(2.0f))
		, _BorderImage(nullptr)
		, _BorderBackgroundColor(FLinearColor::White)
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
		SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.Padding(InPadding); }
	void SetBorderImage(const TAttribute<const FSlateBrush*>& InBorderImage) { BorderImage = InBorderImage; }
	void SetBorderBackgroundColor(const TAttribute<FSlateColor>& InColorAndOpacity) { BorderBackgroundColor = InColorAndOpacity; }
	/** Headless: the brush the border is drawn with. */
	const FSlateBrush* GetBorderImage() const { return BorderImage.Get(nullptr); }
	FSlateColor GetBorderBackgroundColor() const { return BorderBackgroundColor.Get(FSlateColor()); }
	/** Headless: the space between the border and its content. */
	FMargin GetPadding() const { return ChildSlot.GetPadding(); }
	EHorizontalAlignment GetHorizontalAlignment() const { return ChildSlot.GetHorizontalAlignment(); }
	EVerticalAlignment GetVerticalAlignment() const { return ChildSlot.GetVerticalAlignment(); }

private:
	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
};
