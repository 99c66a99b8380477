#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The gradient of the scene's distance fields at a position; its input is named after the position's origin. */
class UMaterialExpressionDistanceFieldGradient : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionDistanceFieldGradient, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionDistanceFieldGradient();

	/** The pixel's world position while open. */
	FExpressionInput Position;
	EPositionOrigin WorldPositionOriginType = EPositionOrigin::Absolute;

	FName GetInputName(int32 InputIndex) const override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
};
