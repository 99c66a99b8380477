#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The direction of an atmosphere light; the node is captioned with the light's index. */
class UMaterialExpressionSkyAtmosphereLightDirection : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSkyAtmosphereLightDirection, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSkyAtmosphereLightDirection();

	/** Which atmosphere light (0 or 1). */
	int32 LightIndex = 0;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
