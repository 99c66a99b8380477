/*
 * Declares a factory with no settings fields of its own: the class, outer, name and flags all
 * arrive as FactoryCreateNew arguments.
 */
#pragma once

#include "CoreMinimal.h"
#include "Factories/Factory.h"

/** Makes an empty material function. */
class UMaterialFunctionFactoryNew : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UMaterialFunctionFactoryNew, UFactory, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UMaterialFunctionFactoryNew();

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
