/*
 * A node without links or settings, given its value by shader code that the base class's
 * identifier array names per output.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The speed of a particle. */
class UMaterialExpressionParticleSpeed : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleSpeed, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleSpeed();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
