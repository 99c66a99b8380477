/*
 * Takes no links and stores no settings; the inherited identifier array ties the node to the
 * shader code that supplies the vector.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The direction a particle moves in. */
class UMaterialExpressionParticleDirection : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleDirection, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleDirection();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
