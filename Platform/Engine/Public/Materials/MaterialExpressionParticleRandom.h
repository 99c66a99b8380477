#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** A random value of a particle, fixed for its life. */
class UMaterialExpressionParticleRandom : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleRandom, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleRandom();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
