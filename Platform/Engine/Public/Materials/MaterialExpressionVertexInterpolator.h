#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpressionCustomOutput.h"

/** Computes its input in the vertex shader ("VS") and gives it interpolated to the pixel shader ("PS"). */
class UMaterialExpressionVertexInterpolator : public UMaterialExpressionCustomOutput
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionVertexInterpolator, UMaterialExpressionCustomOutput, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionVertexInterpolator();

	FExpressionInput Input;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FExpressionInput* GetInput(int32 InputIndex) override;
	FName GetInputName(int32 InputIndex) const override { return TEXT("VS"); }
};
