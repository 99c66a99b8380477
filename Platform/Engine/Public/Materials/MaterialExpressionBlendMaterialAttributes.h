#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"

namespace EMaterialAttributeBlend
{
	/** How the attributes of one shader stage are blended: by Alpha, or A's or B's alone. */
	enum Type : int
	{
		Blend,
		UseA,
		UseB
	};
}

template <>
ENGINE_API UEnum* StaticEnum<EMaterialAttributeBlend::Type>();

/** Blends two material attributes values by Alpha, per shader stage as its blend types say. */
class UMaterialExpressionBlendMaterialAttributes : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionBlendMaterialAttributes, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionBlendMaterialAttributes();

	FMaterialAttributesInput A;
	FMaterialAttributesInput B;
	FExpressionInput Alpha;
	TEnumAsByte<EMaterialAttributeBlend::Type> PixelAttributeBlendType = EMaterialAttributeBlend::Blend;
	TEnumAsByte<EMaterialAttributeBlend::Type> VertexAttributeBlendType = EMaterialAttributeBlend::Blend;

	/** A, B, then Alpha. */
	FExpressionInput* GetInput(int32 InputIndex) override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
	bool IsInputConnectionRequired(int32 InputIndex) const override { return true; }
};
