#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

/** Makes an empty material: surface domain, opaque, default lit, one-sided. */
class UNREALED_API UMaterialFactoryNew : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UMaterialFactoryNew, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"))

public:
	UMaterialFactoryNew();

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
