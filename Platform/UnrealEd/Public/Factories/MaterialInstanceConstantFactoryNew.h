#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

class UMaterialInterface;

/** Makes a material instance constant; with an initial parent (a material or another instance) it starts as its instance. */
class UNREALED_API UMaterialInstanceConstantFactoryNew : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UMaterialInstanceConstantFactoryNew, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"))

public:
	UMaterialInstanceConstantFactoryNew();

	TObjectPtr<UMaterialInterface> InitialParent;

	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
