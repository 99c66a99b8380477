#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class UAnimSequence;
class USkeleton;

/**
 * Makes an animation montage for a skeleton. With a source animation the montage takes the animation's skeleton and
 * plays it whole on the slot "DefaultSlot", in one section "Default".
 */
class UAnimMontageFactory : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UAnimMontageFactory, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UAnimMontageFactory();

	TObjectPtr<USkeleton> TargetSkeleton;
	TObjectPtr<UAnimSequence> SourceAnimation;

	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
