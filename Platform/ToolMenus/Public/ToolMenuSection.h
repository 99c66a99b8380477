#pragma once

#include "CoreMinimal.h"
#include "ToolMenuEntry.h"
#include "ToolMenuOwner.h"

/** A named group of entries in a menu. */
struct FToolMenuSection
{
	/** Adds the entry (owned by the current owner scope when it names none) or replaces the entry of the same name. */
	TOOLMENUS_API FToolMenuEntry& AddEntry(const FToolMenuEntry& Args);
	TOOLMENUS_API FToolMenuEntry* FindEntry(const FName InName);

	FName Name;
	FToolMenuOwner Owner;
	TAttribute<FText> Label;
	TArray<FToolMenuEntry> Blocks;
};
