/*
 * Owns the single Slate style set that carries the toolbar icon in two sizes. Initialize builds
 * and registers it, Get may be used only between Initialize and Shutdown, and Shutdown unregisters
 * and releases it. Menus and tabs reach the icons by the set's name, not by pointer.
 */
#include "OrlixAIStyle.h"
#include "Containers/StringView.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleMacros.h"
#include "Styling/SlateStyleRegistry.h"

// The IMAGE_BRUSH macro calls RootToContentDir unqualified; this sends that call to the local
// Style variable in Create.
#define RootToContentDir Style->RootToContentDir

TSharedPtr<FSlateStyleSet> FOrlixAIStyle::StyleInstance;

void FOrlixAIStyle::Initialize()
{
	if (StyleInstance.IsValid())
	{
		return;
	}
	StyleInstance = Create();
	FSlateStyleRegistry::RegisterSlateStyle(*StyleInstance);
}

void FOrlixAIStyle::Shutdown()
{
	if (!StyleInstance.IsValid())
	{
		return;
	}
	// Unregistering dereferences the pointer, so it comes before Reset.
	FSlateStyleRegistry::UnRegisterSlateStyle(*StyleInstance);
	StyleInstance.Reset();
}

const ISlateStyle& FOrlixAIStyle::Get()
{
	check(StyleInstance.IsValid());
	return *StyleInstance;
}

FName FOrlixAIStyle::GetStyleSetName()
{
	static const FName StyleSetName(TEXT("OrlixAIStyle"));
	return StyleSetName;
}

TSharedRef<FSlateStyleSet> FOrlixAIStyle::Create()
{
	const FVector2D Icon40x40(40.0, 40.0);
	const FVector2D Icon20x20(20.0, 20.0);

	TSharedRef<FSlateStyleSet> Style = MakeShared<FSlateStyleSet>(GetStyleSetName());
	if (TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI")))
	{
		Style->SetContentRoot(Plugin->GetBaseDir() / TEXT("Resources"));
	}
	Style->SetCoreContentRoot(FPaths::EngineContentDir() / TEXT("Slate"));

	Style->Set(TEXT("OrlixAI.ToolbarIcon"), new IMAGE_BRUSH(TEXT("ToolbarIcon40"), Icon40x40));
	Style->Set(TEXT("OrlixAI.ToolbarIcon.Small"), new IMAGE_BRUSH(TEXT("ToolbarIcon20"), Icon20x20));
	return Style;
}

#undef RootToContentDir
