#pragma once

#include "CoreMinimal.h"
#include "ToolMenu.h"
#include "ToolMenuContext.h"
#include "ToolMenuDelegates.h"
#include "ToolMenuEntry.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"

/**
 * The editor's menus and toolbars by name. Start-up callbacks run once the menu system is up: at the
 * next tick of the game thread after the first is registered, at once for those registered later.
 * Headless: menus are not drawn; tests find entries and run their actions with a context.
 */
class UToolMenus : public UObject
{
	DECLARE_CLASS_INTRINSIC(UToolMenus, UObject, CLASS_Native, TEXT("/Script/ToolMenus"), TOOLMENUS_API)

public:
	UToolMenus() = default;

	/** The menu system, made on first use. */
	TOOLMENUS_API static UToolMenus* Get();
	/** The menu system when it exists, else null. */
	TOOLMENUS_API static UToolMenus* TryGet();

	TOOLMENUS_API static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	/** Removes the start-up callbacks bound to that object. */
	TOOLMENUS_API static void UnRegisterStartupCallback(const void* UserPointer);
	TOOLMENUS_API static void UnRegisterStartupCallback(FDelegateHandle InHandle);

	/** The menu of that name, made when nobody has registered or extended it yet. */
	TOOLMENUS_API UToolMenu* ExtendMenu(const FName Name);
	TOOLMENUS_API UToolMenu* FindMenu(const FName Name);
	TOOLMENUS_API bool IsMenuRegistered(const FName Name) const;
	/** Removes every entry and section the owner added, from every menu. */
	TOOLMENUS_API void UnregisterOwner(FToolMenuOwner InOwner);

	/** The owner of the innermost FToolMenuOwnerScoped alive, or none. */
	TOOLMENUS_API FToolMenuOwner CurrentOwner() const;
	void PushOwner(const FToolMenuOwner InOwner) { OwnerStack.Add(InOwner); }
	TOOLMENUS_API void PopOwner(const FToolMenuOwner InOwner);

private:
	/** Runs the start-up callbacks registered so far; from then on new ones run at once. */
	static void RunStartupCallbacks();

	TArray<TObjectPtr<UToolMenu>> Menus;
	TArray<FToolMenuOwner> OwnerStack;
};
