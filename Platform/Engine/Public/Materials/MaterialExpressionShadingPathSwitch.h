#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"
#include "RHIDefinitions.h"

/** Passes on the input of the shading path the material is compiled for, or Default where that input is open. */
class UMaterialExpressionShadingPathSwitch : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionShadingPathSwitch, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionShadingPathSwitch() = default;

	FExpressionInput Default;
	/** One input per shading path (Deferred, Forward, Mobile). */
	FExpressionInput Inputs[ERHIShadingPath::Num];

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
	/** Only Default must be linked. */
	bool IsInputConnectionRequired(int32 InputIndex) const override;
};
