#pragma once

#include "CoreMinimal.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FUICommandList;

/** What a menu is shown for: context objects (such as the asset editor it belongs to) and a command list. */
struct FToolMenuContext
{
	FToolMenuContext() = default;
	explicit FToolMenuContext(UObject* InContext) { AddObject(InContext); }

	TOOLMENUS_API void AddObject(UObject* InObject);
	/** The first context object of that class or one derived from it, or null. */
	TOOLMENUS_API UObject* FindByClass(UClass* InClass) const;
	template <typename TContextType>
	TContextType* FindContext() const
	{
		return Cast<TContextType>(FindByClass(TContextType::StaticClass()));
	}

	TSharedPtr<FUICommandList> CommandList;

private:
	TArray<TWeakObjectPtr<UObject>> ContextObjects;
};
