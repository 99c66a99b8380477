#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The fade of a primitive by its cull distance. */
class UMaterialExpressionDistanceCullFade : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionDistanceCullFade, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionDistanceCullFade();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
