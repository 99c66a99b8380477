#pragma once

#include "CoreMinimal.h"
#include "Factories/BlendSpaceFactoryNew.h"

/** Makes an empty two-axis aim offset for a skeleton. */
class UNREALED_API UAimOffsetBlendSpaceFactoryNew : public UBlendSpaceFactoryNew
{
	DECLARE_CLASS_INTRINSIC(UAimOffsetBlendSpaceFactoryNew, UBlendSpaceFactoryNew, CLASS_Native, TEXT("/Script/UnrealEd"))

public:
	UAimOffsetBlendSpaceFactoryNew();

	UObject* FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
