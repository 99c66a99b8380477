/*
 * Keeps the target skeleton as factory state, because FactoryCreateNew has no skeleton parameter.
 */
#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class USkeleton;

/** Makes an empty two-axis blend space for a skeleton. */
class UBlendSpaceFactoryNew : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UBlendSpaceFactoryNew, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UBlendSpaceFactoryNew();

	TObjectPtr<USkeleton> TargetSkeleton;

	/* Declaring this overload hides UFactory's one with CallingContext, so calls passing that
	   argument go through a UFactory pointer. */
	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
