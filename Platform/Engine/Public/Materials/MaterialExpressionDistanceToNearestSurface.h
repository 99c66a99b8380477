#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The distance from a position to the nearest surface of the scene's distance fields; its input is named after the position's origin. */
class UMaterialExpressionDistanceToNearestSurface : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionDistanceToNearestSurface, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionDistanceToNearestSurface();

	/** The pixel's world position while open. */
	FExpressionInput Position;
	EPositionOrigin WorldPositionOriginType = EPositionOrigin::Absolute;

	FName GetInputName(int32 InputIndex) const override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
};
