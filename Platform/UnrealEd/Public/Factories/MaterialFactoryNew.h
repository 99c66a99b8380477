#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

/** Makes an empty material: surface domain, opaque, default lit, one-sided. */
class UMaterialFactoryNew : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UMaterialFactoryNew, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UMaterialFactoryNew();

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
