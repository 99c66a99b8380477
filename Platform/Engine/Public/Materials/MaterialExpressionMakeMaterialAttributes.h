/*
 * A material graph node made up almost wholly of links, with no constants beside them and no setup
 * in its constructor. Data runs from these separate links into a single combined value.
 */
#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"

/** Gathers the material's inputs into one material attributes value, one input per attribute. */
class UMaterialExpressionMakeMaterialAttributes : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionMakeMaterialAttributes, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionMakeMaterialAttributes() = default;

	FExpressionInput BaseColor;
	FExpressionInput Metallic;
	FExpressionInput Specular;
	FExpressionInput Roughness;
	FExpressionInput Anisotropy;
	FExpressionInput EmissiveColor;
	FExpressionInput Opacity;
	FExpressionInput OpacityMask;
	FExpressionInput Normal;
	FExpressionInput Tangent;
	FExpressionInput WorldPositionOffset;
	FExpressionInput SubsurfaceColor;
	FExpressionInput ClearCoat;
	FExpressionInput ClearCoatRoughness;
	FExpressionInput AmbientOcclusion;
	FExpressionInput Refraction;
	/* One link per customized UV channel, indices 0 to 7; with the 19 single links around it the
	   node declares 19 + 8 = 27. */
	FExpressionInput CustomizedUVs[8];
	FExpressionInput PixelDepthOffset;
	FExpressionInput ShadingModel;
	FExpressionInput Displacement;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
