#pragma once

#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/SLeafWidget.h"

/** An image drawn with a brush. Headless: keeps its brush and colour. */
class SImage : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SImage) : _Image(nullptr) {}
		SLATE_ATTRIBUTE(const FSlateBrush*, Image)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	SLATECORE_API void Construct(const FArguments& InArgs);

	/** Headless: the brush the image is drawn with. */
	const FSlateBrush* GetImage() const { return Image.Get(nullptr); }
	void SetImage(const TAttribute<const FSlateBrush*>& InImage) { Image = InImage; }
	/** Headless: the colour the image is tinted with. */
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity.Get(FSlateColor()); }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }

private:
	TAttribute<const FSlateBrush*> Image;
	TAttribute<FSlateColor> ColorAndOpacity;
};
