#include "Styling/SlateStyle.h"

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName) : StyleSetName(InStyleSetName)
{
}

FSlateStyleSet::~FSlateStyleSet()
{
	for (const TPair<FName, FSlateBrush*>& Pair : BrushResources)
	{
		delete Pair.Value;
	}
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier) const
{
	return GetOptionalBrush(PropertyName, Specifier, &DefaultBrush);
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier, const FSlateBrush* const InDefaultBrush) const
{
	const FName Name = Specifier ? FName(*(PropertyName.ToString() + FString(Specifier))) : PropertyName;
	FSlateBrush* const* Found = BrushResources.Find(Name);
	return Found ? *Found : InDefaultBrush;
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension) const
{
	return RootToContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const TCHAR* RelativePath, const TCHAR* Extension) const
{
	return RootToContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	return ContentRootDir + TEXT("/") + RelativePath + Extension;
}

FString FSlateStyleSet::RootToContentDir(const TCHAR* RelativePath) const
{
	return ContentRootDir + TEXT("/") + RelativePath;
}

FString FSlateStyleSet::RootToCoreContentDir(const TCHAR* RelativePath, const TCHAR* Extension) const
{
	return CoreContentRootDir + TEXT("/") + RelativePath + Extension;
}

void FSlateStyleSet::Set(const FName PropertyName, FSlateBrush* InBrush)
{
	if (FSlateBrush** Existing = BrushResources.Find(PropertyName))
	{
		delete *Existing;
		*Existing = InBrush;
		return;
	}
	BrushResources.Add(PropertyName, InBrush);
}
