#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"
#include "SceneTypes.h"

/** Passes on the input of the active material quality level, or Default where that input is open. */
class UMaterialExpressionQualitySwitch : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionQualitySwitch, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionQualitySwitch() = default;

	FExpressionInput Default;
	/** One input per quality level, in the levels' order (Low, High, Medium, Epic). */
	FExpressionInput Inputs[EMaterialQualityLevel::Num];

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
	/** Only Default must be linked. */
	bool IsInputConnectionRequired(int32 InputIndex) const override;
};
