/*
 * Stores a text block's text and look as attributes, which hold either a fixed value or a binding.
 */
#include "Widgets/Text/STextBlock.h"

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	AutoWrapText = InArgs._AutoWrapText;
}

void STextBlock::SetText(TAttribute<FText> InText)
{
	// Replaces the whole attribute, so a fixed text also ends an earlier binding.
	BoundText = MoveTemp(InText);
}

void STextBlock::SetColorAndOpacity(TAttribute<FSlateColor> InColorAndOpacity)
{
	ColorAndOpacity = MoveTemp(InColorAndOpacity);
}
