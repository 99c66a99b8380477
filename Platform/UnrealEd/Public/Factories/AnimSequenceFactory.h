#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class USkeleton;

/** Makes an empty animation sequence for a skeleton: one frame at 30 frames per second, with its data model. */
class UAnimSequenceFactory : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UAnimSequenceFactory, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UAnimSequenceFactory();

	TObjectPtr<USkeleton> TargetSkeleton;

	UNREALED_API UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
