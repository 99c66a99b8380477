#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Widgets/SLeafWidget.h"

/** A read-only text. Headless: keeps its text, font, colour and wrapping. */
class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock) : _AutoWrapText(false) {}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		/** Wraps the text at the width the widget is given. */
		SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	const FText& GetText() const { return BoundText.Get(); }
	SLATE_API void SetText(TAttribute<FText> InText);
	FSlateFontInfo GetFont() const { return Font.Get(FSlateFontInfo()); }
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	/** Headless: the colour the text is drawn with. */
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity.Get(FSlateColor::UseForeground()); }
	SLATE_API void SetColorAndOpacity(TAttribute<FSlateColor> InColorAndOpacity);
	/** Headless: whether the text wraps. */
	bool GetAutoWrapText() const { return AutoWrapText.Get(); }
	void SetAutoWrapText(const TAttribute<bool>& InAutoWrapText) { AutoWrapText = InAutoWrapText; }

private:
	TAttribute<FText> BoundText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<bool> AutoWrapText;
};
