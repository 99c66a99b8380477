/*
 * Adapts the one-axis blend space factory to aim offsets: the skeleton still comes from the
 * inherited TargetSkeleton, while the constructor and the creation step are its own.
 */
#pragma once

#include "CoreMinimal.h"
#include "Factories/BlendSpaceFactory1D.h"

/** Makes an empty one-axis aim offset for a skeleton. */
class UAimOffsetBlendSpaceFactory1D : public UBlendSpaceFactory1D
{
	DECLARE_CLASS_INTRINSIC(UAimOffsetBlendSpaceFactory1D, UBlendSpaceFactory1D, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UAimOffsetBlendSpaceFactory1D();

	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
