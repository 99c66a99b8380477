#pragma once

#include "CoreMinimal.h"
#include "ToolMenu.h"
#include "ToolMenuContext.h"
#include "ToolMenuDelegates.h"
#include "ToolMenuEntry.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"
#include "Modules/ModuleManager.h"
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
	/** The menu system while its module is loaded (made on first use), else null. */
	static UToolMenus* TryGet() { return FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")) ? Get() : nullptr; }

	TOOLMENUS_API static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	/** Removes the start-up callbacks bound to that object. */
	TOOLMENUS_API static void UnRegisterStartupCallback(FDelegateUserObjectConst UserPointer);
	TOOLMENUS_API static void UnRegisterStartupCallback(FDelegateHandle InHandle);

	/** The menu of that name, made when nobody has registered or extended it yet. */
	TOOLMENUS_API UToolMenu* ExtendMenu(const FName Name);
	TOOLMENUS_API UToolMenu* FindMenu(const FName Name);
	TOOLMENUS_API bool IsMenuRegistered(const FName Name) const;
	/** Removes every entry and section the owner added, from every menu. */
	static void UnregisterOwner(FToolMenuOwner InOwner)
	{
		if (UToolMenus* ToolMenus = TryGet())
		{
			ToolMenus->UnregisterOwnerInternal(InOwner);
		}
	}

	/** The owner of the innermost FToolMenuOwnerScoped alive, or none. */
	TOOLMENUS_API FToolMenuOwner CurrentOwner() const;

private:
	friend struct FToolMenuOwnerScoped;

	TOOLMENUS_API void PushOwner(const FToolMenuOwner InOwner) { OwnerStack.Add(InOwner); }
	TOOLMENUS_API void PopOwner(const FToolMenuOwner InOwner);
	TOOLMENUS_API void UnregisterOwnerInternal(FToolMenuOwner InOwner);

	/** Runs the start-up callbacks registered so far; from then on new ones run at once. */
	static void RunStartupCallbacks();

	TArray<TObjectPtr<UToolMenu>> Menus;
	TArray<FToolMenuOwner> OwnerStack;
};

/** Makes Owner the owner of every entry and section added while it lives. */
struct FToolMenuOwnerScoped
{
	FToolMenuOwnerScoped(const FToolMenuOwner InOwner) : Owner(InOwner) { UToolMenus::Get()->PushOwner(InOwner); }
	~FToolMenuOwnerScoped() { UToolMenus::Get()->PopOwner(Owner); }
	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

	FToolMenuOwner GetOwner() const { return Owner; }

private:
	FToolMenuOwner Owner;
};

