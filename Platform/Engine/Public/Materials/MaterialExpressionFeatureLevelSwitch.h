#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"
#include "RHIFeatureLevel.h"

/** Passes on the input of the feature level the material is compiled for, or Default where that input is open. */
class UMaterialExpressionFeatureLevelSwitch : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionFeatureLevelSwitch, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionFeatureLevelSwitch() = default;

	FExpressionInput Default;
	/** One input per feature level, lowest first. */
	FExpressionInput Inputs[ERHIFeatureLevel::Num];

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
	/** Only Default must be linked. */
	bool IsInputConnectionRequired(int32 InputIndex) const override;
};
