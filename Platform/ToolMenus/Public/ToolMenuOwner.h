#pragma once

#include "CoreMinimal.h"

/** Who added a menu entry or section (a module object, by pointer, or a name), so that it can remove them all at once. */
struct TOOLMENUS_API FToolMenuOwner
{
	FToolMenuOwner() = default;
	FToolMenuOwner(const void* InPointer) : Pointer(InPointer) {}
	FToolMenuOwner(const FName InName) : Name(InName) {}

	bool operator==(const FToolMenuOwner& Other) const { return Pointer == Other.Pointer && Name == Other.Name; }
	bool operator!=(const FToolMenuOwner& Other) const { return !(*this == Other); }
	bool IsSet() const { return Pointer != nullptr || !Name.IsNone(); }

private:
	const void* Pointer = nullptr;
	FName Name;
};

/** Makes Owner the owner of every entry and section added while it lives. */
struct FToolMenuOwnerScoped
{
	TOOLMENUS_API FToolMenuOwnerScoped(const FToolMenuOwner InOwner);
	TOOLMENUS_API ~FToolMenuOwnerScoped();
	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

	FToolMenuOwner GetOwner() const { return Owner; }

private:
	FToolMenuOwner Owner;
};
