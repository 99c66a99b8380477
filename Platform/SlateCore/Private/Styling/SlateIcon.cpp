#include "Textures/SlateIcon.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

const ISlateStyle* FSlateIcon::GetStyleSet() const
{
	return bIsSet ? FSlateStyleRegistry::FindSlateStyle(StyleSetName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	return Style ? Style->GetBrush(StyleName) : nullptr;
}
