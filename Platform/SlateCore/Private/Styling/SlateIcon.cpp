/*
 * Refers to a brush by style set name and style name and looks it up on every request, so an icon
 * may be created before its style set is registered.
 */
#include "Textures/SlateIcon.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

FSlateIcon::FSlateIcon() = default;

FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName, const FName InStatusOverlayStyleName)
	: StyleSetName(InStyleSetName), StyleName(InStyleName), bIsSet(true)
{
}

const ISlateStyle* FSlateIcon::GetStyleSet() const
{
	// Null for a default-constructed icon, and also when no style set is registered under the
	// name.
	return bIsSet ? FSlateStyleRegistry::FindSlateStyle(StyleSetName) : nullptr;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = GetStyleSet();
	return Style ? Style->GetBrush(StyleName) : nullptr;
}
