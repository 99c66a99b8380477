/*
 * Declares a factory configured through its public fields before FactoryCreateNew runs, with or
 * without a CallingContext.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Factories/Factory.h"

/** Makes a Blueprint of a parent class (Actor by default) and Blueprint type. */
class UBlueprintFactory : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UBlueprintFactory, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UBlueprintFactory();

	TSubclassOf<UObject> ParentClass;
	TEnumAsByte<EBlueprintType> BlueprintType = BPTYPE_Normal;
	bool bSkipClassPicker = false;

	/* Both overloads are declared here because overriding just one would hide the other from calls
	   made through this type. */
	UNREALED_API UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn,
		FName CallingContext) override;
	UNREALED_API UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
