#pragma once

#include "CoreMinimal.h"

/** Who added a menu entry or section (a module object, by pointer, or a name), so that it can remove them all at once. */
struct FToolMenuOwner
{
	FToolMenuOwner() = default;
	FToolMenuOwner(void* InPointer) : Pointer(InPointer) {}
	FToolMenuOwner(const FName InName) : Name(InName) {}

	bool operator==(const FToolMenuOwner& Other) const { return Pointer == Other.Pointer && Name == Other.Name; }
	bool operator!=(const FToolMenuOwner& Other) const { return !(*this == Other); }
	bool IsSet() const { return Pointer != nullptr || !Name.IsNone(); }

private:
	const void* Pointer = nullptr;
	FName Name;
};
