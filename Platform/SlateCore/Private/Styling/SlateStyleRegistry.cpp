/*
 * Keeps a global map from style set name to style set, through which icons find their style by
 * name. A set is entered once under its own name and must be taken out before it is destroyed.
 */
#include "Styling/SlateStyleRegistry.h"
#include "Styling/AppStyle.h"
#include "Styling/ISlateStyle.h"

namespace
{
	TMap<FName, const ISlateStyle*>& GetRepository()
	{
		// Created on first use, so registration also works while other global objects are still
		// being constructed.
		static TMap<FName, const ISlateStyle*> Repository;
		return Repository;
	}
}

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName Name = InSlateStyle.GetStyleSetName();
	// An unnamed set or a name already in use fails here; unregister the old set before replacing
	// it.
	check(!Name.IsNone() && !GetRepository().Contains(Name));
	// Only the address is stored; the registry does not own the set.
	GetRepository().Add(Name, &InSlateStyle);
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	UnRegisterSlateStyle(InSlateStyle.GetStyleSetName());
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	// Removing a name that is not registered does nothing.
	GetRepository().Remove(StyleSetName);
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	const ISlateStyle* const* Found = GetRepository().Find(InSlateStyleName);
	return Found ? *Found : nullptr;
}

const FName FAppStyle::GetAppStyleSetName()
{
	static const FName EditorStyleName(TEXT("EditorStyle"));
	return EditorStyleName;
}
