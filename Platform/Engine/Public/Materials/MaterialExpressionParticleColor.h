/*
 * A material graph node without links, which draws its value from shader code through the
 * identifiers kept in its base class.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The colour of a particle. */
class UMaterialExpressionParticleColor : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleColor, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleColor();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
