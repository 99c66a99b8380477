#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class UMaterialInterface;

/** Makes a material instance constant; with an initial parent (a material or another instance) it starts as its instance. */
class UMaterialInstanceConstantFactoryNew : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UMaterialInstanceConstantFactoryNew, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UMaterialInstanceConstantFactoryNew();

	TObjectPtr<UMaterialInterface> InitialParent;

	UNREALED_API UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
