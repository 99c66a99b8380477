#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class UAnimSequence;
class USkeleton;

/** Makes an animation composite for a skeleton; with a source animation it starts as one segment playing it. */
class UAnimCompositeFactory : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UAnimCompositeFactory, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UAnimCompositeFactory();

	TObjectPtr<USkeleton> TargetSkeleton;
	TObjectPtr<UAnimSequence> SourceAnimation;

	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
