/*
 * Declares a factory whose caller picks the skeleton in TargetSkeleton, then calls
 * FactoryCreateNew.
 */
#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class USkeleton;

/** Makes an empty one-axis blend space for a skeleton. */
class UBlendSpaceFactory1D : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UBlendSpaceFactory1D, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UBlendSpaceFactory1D();

	TObjectPtr<USkeleton> TargetSkeleton;

	/* Not exported on its own, so other modules reach it by virtual dispatch. */
	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
