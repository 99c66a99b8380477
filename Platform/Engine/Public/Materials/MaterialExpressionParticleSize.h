/*
 * A node with nothing to configure, whose inherited identifiers, one per output, select the shader
 * code that gives the size.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The size of a particle sprite. */
class UMaterialExpressionParticleSize : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleSize, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleSize();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
