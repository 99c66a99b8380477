/*
 * Stores brushes and widget styles by name and builds file paths below two content roots. Lookups
 * join an optional specifier to the name, search the matching map and fall back on a default when
 * nothing fits. The roots are read when a path is built, so they must be set before the path
 * helpers are called.
 */
#include "Styling/SlateStyle.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateStyle, Log, All);

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName) : StyleSetName(InStyleSetName)
{
}

FSlateStyleSet::~FSlateStyleSet()
{
	// The set owns its brushes: pointers handed out by GetBrush() end with it, and a brush must
	// not be stored under two names, or it would be deleted twice.
	for (const TPair<FName, FSlateBrush*>& Pair : BrushResources)
	{
		delete Pair.Value;
	}
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier) const
{
	// Passing DefaultBrush as the fallback means an unknown name yields a drawable brush instead
	// of null.
	return GetOptionalBrush(PropertyName, Specifier, &DefaultBrush);
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier, const FSlateBrush* const InDefaultBrush) const
{
	// The specifier is appended as it stands, so "Button" with ".Hovered" looks up
	// "Button.Hovered"; the dot has to be part of the specifier.
	const FName Name = Specifier ? FName(*(PropertyName.ToString() + FString(Specifier))) : PropertyName;
	FSlateBrush* const* Found = BrushResources.Find(Name);
	// Find() gives a pointer to the stored pointer, or null when the name has no entry.
	return Found ? *Found : InDefaultBrush;
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension)
{
	return RootToContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension)
{
	return RootToContentDir(FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension)
{
	// The separator is added here but the extension's dot is not: root "Content", path
	// "Icons/Help" and extension ".png" give "Content/Icons/Help.png".
	return ContentRootDir + TEXT("/") + RelativePath + Extension;
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath)
{
	return RootToContentDir(FString(RelativePath));
}

FString FSlateStyleSet::RootToContentDir(const WIDECHAR* RelativePath)
{
	return RootToContentDir(FString(RelativePath));
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath)
{
	return ContentRootDir + TEXT("/") + RelativePath;
}

FString FSlateStyleSet::RootToCoreContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension)
{
	// Uses the core root, which is set separately from the content root.
	return CoreContentRootDir + TEXT("/") + RelativePath + Extension;
}

const FSlateWidgetStyle* FSlateStyleSet::GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName, const ANSICHAR* Specifier,
	const FSlateWidgetStyle* DefaultStyle, bool bWarnIfNotFound) const
{
	const FName Name = Specifier ? FName(*(StyleName.ToString() + FString(Specifier))) : StyleName;
	const TSharedRef<FSlateWidgetStyle>* Found = WidgetStyleValues.Find(Name);
	if (!Found)
	{
		if (bWarnIfNotFound)
		{
			UE_LOG(LogSlateStyle, Warning, TEXT("Unable to find Slate Widget Style '%s'. Using %s defaults instead."), *Name.ToString(), *DesiredTypeName.ToString());
		}
		// The caller's default comes back whether or not a warning was logged, and it is null if
		// the caller passed null.
		return DefaultStyle;
	}
	// The map mixes styles of different types, so the type name must match before a caller can
	// cast the result to the type it asked for.
	if ((*Found)->GetTypeName() != DesiredTypeName)
	{
		if (bWarnIfNotFound)
		{
			UE_LOG(LogSlateStyle, Warning, TEXT("The Slate Widget Style '%s' is not of the type '%s'."), *Name.ToString(), *DesiredTypeName.ToString());
		}
		return DefaultStyle;
	}
	// Points into the style held by this set, without sharing ownership with the caller.
	return &Found->Get();
}

void FSlateStyleSet::SetContentRoot(const FString& InContentRootDir)
{
	ContentRootDir = InContentRootDir;
}

void FSlateStyleSet::SetCoreContentRoot(const FString& InCoreContentRootDir)
{
	CoreContentRootDir = InCoreContentRootDir;
}
