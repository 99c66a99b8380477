#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** Fades an opacity where the surface comes near what lies behind it; its first input reads "Opacity". */
class UMaterialExpressionDepthFade : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionDepthFade, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionDepthFade();

	FExpressionInput InOpacity;
	FExpressionInput FadeDistance;
	float OpacityDefault = 1.0f;
	float FadeDistanceDefault = 100.0f;

	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;
	ENGINE_API FName GetInputName(int32 InputIndex) const override;
};
