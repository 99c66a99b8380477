#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Factories/Factory.h"

class UAnimInstance;
class USkeleton;

/**
 * Makes an Animation Blueprint of an anim instance class for a target skeleton; a template is made without one
 * and may be used with any skeleton.
 */
class UAnimBlueprintFactory : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UAnimBlueprintFactory, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UAnimBlueprintFactory();

	TEnumAsByte<EBlueprintType> BlueprintType = BPTYPE_Normal;
	TSubclassOf<UAnimInstance> ParentClass;
	TObjectPtr<USkeleton> TargetSkeleton;
	bool bTemplate = false;

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn,
		FName CallingContext) override;
	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
