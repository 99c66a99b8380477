#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The world-space reflection of the camera vector, about a custom normal when one is linked. */
class UMaterialExpressionReflectionVectorWS : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionReflectionVectorWS, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionReflectionVectorWS();

	FExpressionInput CustomWorldNormal;
	uint32 bNormalizeCustomWorldNormal : 1;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
