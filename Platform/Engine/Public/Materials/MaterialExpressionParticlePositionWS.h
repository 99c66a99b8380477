#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A particle's world position; the node is captioned with the origin it is given from. */
class UMaterialExpressionParticlePositionWS : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticlePositionWS, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParticlePositionWS();

	EPositionOrigin OriginType = EPositionOrigin::Absolute;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
