/*
 * Specializes two-axis blend space creation for aim offsets, overriding the base's creation step
 * while keeping its TargetSkeleton field, which is set before FactoryCreateNew is called.
 */
#pragma once

#include "CoreMinimal.h"
#include "Factories/BlendSpaceFactoryNew.h"

/** Makes an empty two-axis aim offset for a skeleton. */
class UAimOffsetBlendSpaceFactoryNew : public UBlendSpaceFactoryNew
{
	DECLARE_CLASS_INTRINSIC(UAimOffsetBlendSpaceFactoryNew, UBlendSpaceFactoryNew, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UAimOffsetBlendSpaceFactoryNew();

	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
