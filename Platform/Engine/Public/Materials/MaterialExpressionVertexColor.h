#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The mesh's vertex colour: the colour, then each channel on its own output. */
class UMaterialExpressionVertexColor : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionVertexColor, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionVertexColor();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
