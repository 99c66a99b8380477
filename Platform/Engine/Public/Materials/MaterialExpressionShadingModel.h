#pragma once

#include "CoreMinimal.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"

/** Gives a shading model to a material whose shading model comes from its graph. */
class UMaterialExpressionShadingModel : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionShadingModel, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionShadingModel();

	TEnumAsByte<EMaterialShadingModel> ShadingModel = MSM_DefaultLit;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
