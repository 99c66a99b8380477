#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A bone of a skeleton, named; anim nodes list the bones they treat apart with these. */
struct FBoneReference
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FBoneReference() = default;
	FBoneReference(const FName& InBoneName)
		: BoneName(InBoneName)
	{
	}

	FName BoneName;

	bool operator==(const FBoneReference&) const = default;
};
