/*
 * Keeps one rooted UToolMenus object that holds menus by name; each menu holds sections and each
 * section its entries. Code that adds to a menu goes from ExtendMenu to FindOrAddSection to
 * AddEntry. New sections take the owner on top of the owner stack, as do entries that name none,
 * and UnregisterOwnerInternal later finds them by it. Start-up callbacks wait in a shared list
 * until a core tick runs them. Running an entry tries its action against a context that holds its
 * objects weakly.
 */
#include "ToolMenus.h"
#include "Containers/Ticker.h"
#include "Modules/ModuleManager.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectGlobals.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UToolMenu, UObject, {
	AddNativeProperty(Class, TEXT("MenuName"), &UToolMenu::MenuName);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UToolMenus, UObject, {
	AddNativeProperty(Class, TEXT("Menus"), &UToolMenus::Menus);
})

namespace
{
	UToolMenus* GToolMenus = nullptr;

	struct FStartupCallbacks
	{
		FSimpleMulticastDelegate Pending;
		// Once true, a new callback is run directly and Pending is no longer filled.
		bool bHaveRun = false;
		// Limits the work to one ticker: three callbacks registered before the tick share a single
		// run.
		bool bRunScheduled = false;
	};

	FStartupCallbacks& GetStartupCallbacks()
	{
		// Built on the first call, so a registration made from another file's static initialiser
		// already finds it ready.
		static FStartupCallbacks Callbacks;
		return Callbacks;
	}
}

UToolMenus* UToolMenus::Get()
{
	if (!GToolMenus)
	{
		GToolMenus = NewObject<UToolMenus>(GetTransientPackageAsObject(), TEXT("ToolMenus"));
		// GToolMenus is a plain pointer the garbage collector does not see; without the root
		// reference the object could be collected.
		GToolMenus->AddToRoot();
	}
	return GToolMenus;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	FStartupCallbacks& Callbacks = GetStartupCallbacks();
	if (Callbacks.bHaveRun)
	{
		InDelegate.ExecuteIfBound();
		// Nothing was stored on this path, so unregistering with this handle later finds nothing
		// to remove.
		return InDelegate.GetHandle();
	}
	const FDelegateHandle Handle = Callbacks.Pending.Add(InDelegate);
	if (!Callbacks.bRunScheduled)
	{
		Callbacks.bRunScheduled = true;
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([](float) {
			RunStartupCallbacks();
			// Returning false takes the ticker off after one run.
			return false;
		}));
	}
	return Handle;
}

void UToolMenus::UnRegisterStartupCallback(FDelegateUserObjectConst UserPointer)
{
	GetStartupCallbacks().Pending.RemoveAll(UserPointer);
}

void UToolMenus::UnRegisterStartupCallback(FDelegateHandle InHandle)
{
	GetStartupCallbacks().Pending.Remove(InHandle);
}

void UToolMenus::RunStartupCallbacks()
{
	FStartupCallbacks& Callbacks = GetStartupCallbacks();
	// Set before the broadcast, so a callback that registers another has it run at once instead of
	// left in a list no ticker will empty.
	Callbacks.bHaveRun = true;
	// Broadcasting from a local list keeps Pending free to change while callbacks run.
	FSimpleMulticastDelegate ToRun = MoveTemp(Callbacks.Pending);
	Callbacks.Pending.Clear();
	ToRun.Broadcast();
}

UToolMenu* UToolMenus::ExtendMenu(const FName Name)
{
	if (UToolMenu* Existing = FindMenu(Name))
	{
		return Existing;
	}
	// The object name is generated; the menu's own name lives in MenuName, which is what lookups
	// compare.
	UToolMenu* Menu = NewObject<UToolMenu>(this, MakeUniqueObjectName(this, UToolMenu::StaticClass()));
	Menu->MenuName = Name;
	Menus.Add(Menu);
	return Menu;
}

UToolMenu* UToolMenus::FindMenu(const FName Name)
{
	const TObjectPtr<UToolMenu>* Found = Menus.FindByPredicate([Name](const TObjectPtr<UToolMenu>& Menu) { return Menu->MenuName == Name; });
	return Found ? Found->Get() : nullptr;
}

bool UToolMenus::IsMenuRegistered(const FName Name) const
{
	return Menus.ContainsByPredicate([Name](const TObjectPtr<UToolMenu>& Menu) { return Menu->MenuName == Name; });
}

void UToolMenus::UnregisterOwnerInternal(FToolMenuOwner InOwner)
{
	// An unset owner equals every other unset owner, so going on would remove everything added
	// without one.
	if (!InOwner.IsSet())
	{
		return;
	}
	for (UToolMenu* Menu : Menus)
	{
		// A matching section goes with all its entries, whoever owns them; the inner loop then
		// clears the owner's entries from the sections that stay.
		Menu->Sections.RemoveAll([&InOwner](const FToolMenuSection& Section) { return Section.Owner == InOwner; });
		for (FToolMenuSection& Section : Menu->Sections)
		{
			Section.Blocks.RemoveAll([&InOwner](const FToolMenuEntry& Entry) { return Entry.Owner == InOwner; });
		}
	}
}

FToolMenuOwner UToolMenus::CurrentOwner() const
{
	return OwnerStack.Num() > 0 ? OwnerStack.Last() : FToolMenuOwner();
}

void UToolMenus::PopOwner(const FToolMenuOwner InOwner)
{
	// Scopes must end in the reverse order of their start.
	check(OwnerStack.Num() > 0 && OwnerStack.Last() == InOwner);
	OwnerStack.Pop();
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	// The reference points into the array, so adding another section may invalidate it.
	FToolMenuSection& Section = Sections.AddDefaulted_GetRef();
	Section.Name = SectionName;
	Section.Owner = UToolMenus::Get()->CurrentOwner();
	return Section;
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	return Sections.FindByPredicate([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
}

FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Args)
{
	FToolMenuEntry Entry = Args;
	if (!Entry.Owner.IsSet())
	{
		Entry.Owner = UToolMenus::Get()->CurrentOwner();
	}
	// A replacement keeps its place: adding B again to A, B, C leaves the order A, B, C.
	if (FToolMenuEntry* Existing = FindEntry(Entry.Name))
	{
		*Existing = Entry;
		return *Existing;
	}
	return Blocks.Add_GetRef(Entry);
}

FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName)
{
	return Blocks.FindByPredicate([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; });
}

FToolMenuEntry FToolMenuEntry::InitToolBarButton(const FName InName, const FToolUIActionChoice& InAction, const TAttribute<FText>& InLabel,
	const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const EUserInterfaceActionType UserInterfaceActionType, FName InTutorialHighlightName)
{
	FToolMenuEntry Entry;
	Entry.Name = InName;
	Entry.Type = EMultiBlockType::ToolBarButton;
	Entry.UserInterfaceActionType = UserInterfaceActionType;
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	return Entry;
}

bool FToolMenuEntry::TryExecuteToolUIAction(const FToolMenuContext& InContext) const
{
	if (const FToolUIAction* ToolAction = Action.GetToolUIAction())
	{
		// An unbound CanExecuteAction counts as permission; an unbound ExecuteAction means there
		// is nothing to run.
		if (!ToolAction->ExecuteAction.IsBound() || (ToolAction->CanExecuteAction.IsBound() && !ToolAction->CanExecuteAction.Execute(InContext)))
		{
			return false;
		}
		ToolAction->ExecuteAction.Execute(InContext);
		return true;
	}
	const FUIAction* UIAction = Action.GetUIAction();
	return UIAction && UIAction->Execute();
}

void FToolMenuContext::AddObject(UObject* InObject)
{
	if (InObject)
	{
		ContextObjects.Add(InObject);
	}
}

UObject* FToolMenuContext::FindByClass(UClass* InClass) const
{
	for (const TWeakObjectPtr<UObject>& Object : ContextObjects)
	{
		// Objects destroyed since they were added yield null here and are passed over.
		if (UObject* Live = Object.Get(); Live && Live->IsA(InClass))
		{
			return Live;
		}
	}
	return nullptr;
}

// TryGet asks the module manager for this same module name.
IMPLEMENT_MODULE(FDefaultModuleImpl, ToolMenus)
