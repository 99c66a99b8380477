#pragma once

#include "CoreMinimal.h"

class UScriptStruct;

/** A gameplay tag: a hierarchical name such as "Input.Jump". The stand-in keeps the name only, not the project's tag table. */
struct GAMEPLAYTAGS_API FGameplayTag
{
	static UScriptStruct* StaticStruct();

	FGameplayTag() = default;
	explicit FGameplayTag(FName InTagName) : TagName(InTagName) {}

	bool IsValid() const { return !TagName.IsNone(); }
	FName GetTagName() const { return TagName; }
	FString ToString() const { return TagName.ToString(); }

	FName TagName;
};
