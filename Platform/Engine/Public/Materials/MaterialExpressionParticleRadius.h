/*
 * Derives straight from UMaterialExpression, unlike most particle nodes here, so it carries no
 * ExternalCodeIdentifiers to name its shader code.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The radius of a particle. */
class UMaterialExpressionParticleRadius : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleRadius, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticleRadius();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
