#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateWidgetStyle.h"

#include <type_traits>

/**
 * A style set that owns its brushes. Image paths are made from the content root (the style's own
 * resources) or the core content root (the engine's Slate resources).
 */
class FSlateStyleSet : public ISlateStyle
{
public:
	SLATECORE_API explicit FSlateStyleSet(const FName& InStyleSetName);
	SLATECORE_API ~FSlateStyleSet() override;

	const FName& GetStyleSetName() const override { return StyleSetName; }
	SLATECORE_API const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	SLATECORE_API const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
		const FSlateBrush* const DefaultBrush = nullptr) const override;
	const FSlateBrush* GetDefaultBrush() const override { return &DefaultBrush; }

	SLATECORE_API virtual void SetContentRoot(const FString& InContentRootDir);
	SLATECORE_API virtual void SetCoreContentRoot(const FString& InCoreContentRootDir);
	const FString& GetContentRootDir() const { return ContentRootDir; }
	const FString& GetCoreContentRootDir() const { return CoreContentRootDir; }

	/** The content root, a slash, the relative path and the extension. */
	SLATECORE_API virtual FString RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension);
	SLATECORE_API virtual FString RootToContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension);
	SLATECORE_API virtual FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension);
	SLATECORE_API virtual FString RootToContentDir(const ANSICHAR* RelativePath);
	SLATECORE_API virtual FString RootToContentDir(const WIDECHAR* RelativePath);
	SLATECORE_API virtual FString RootToContentDir(const FString& RelativePath);
	SLATECORE_API virtual FString RootToCoreContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension);

	/** Adds or replaces the brush of that name; the style set owns it from here on. */
	template <typename BrushType>
	void Set(const FName PropertyName, BrushType* InBrush)
	{
		if (FSlateBrush** Existing = BrushResources.Find(PropertyName))
		{
			delete *Existing;
			*Existing = InBrush;
			return;
		}
		BrushResources.Add(PropertyName, InBrush);
	}
	/** Adds or replaces the widget style of that name (a copy). */
	template <typename DefinitionType, typename = std::enable_if_t<std::is_base_of_v<FSlateWidgetStyle, DefinitionType>>>
	void Set(const FName PropertyName, const DefinitionType& InStyleDefinition)
	{
		WidgetStyleValues.Add(PropertyName, MakeShared<DefinitionType>(InStyleDefinition));
	}

protected:
	SLATECORE_API const FSlateWidgetStyle* GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName, const ANSICHAR* Specifier,
		const FSlateWidgetStyle* DefaultStyle, bool bWarnIfNotFound) const override;

private:
	FName StyleSetName;
	FString ContentRootDir;
	FString CoreContentRootDir;
	TMap<FName, FSlateBrush*> BrushResources;
	FSlateBrush DefaultBrush;
	TMap<FName, TSharedRef<FSlateWidgetStyle>> WidgetStyleValues;
};
