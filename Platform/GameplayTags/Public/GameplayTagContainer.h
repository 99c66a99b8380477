#pragma once

#include "CoreMinimal.h"

class UScriptStruct;

/** A gameplay tag: a hierarchical name such as "Input.Jump". The stand-in keeps the name only, not the project's tag table. */
struct FGameplayTag
{
	GAMEPLAYTAGS_API static UScriptStruct* StaticStruct();

	FGameplayTag() = default;

	bool IsValid() const { return !TagName.IsNone(); }
	FName GetTagName() const { return TagName; }
	FString ToString() const { return TagName.ToString(); }

protected:
	/** Tags are made by the tag manager from its table, not from any name. */
	GAMEPLAYTAGS_API explicit FGameplayTag(const FName& InTagName) : TagName(InTagName) {}

	FName TagName;
};
