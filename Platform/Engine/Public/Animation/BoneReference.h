#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A bone of the skeleton a node works on, named; node text writes it as (BoneName="..."). */
struct FBoneReference
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FBoneReference() = default;
	FBoneReference(const FName& InBoneName) : BoneName(InBoneName) {}

	FName BoneName;

	/** Two references are the same bone when they name it. */
	bool operator==(const FBoneReference& Other) const { return BoneName == Other.BoneName; }
};
