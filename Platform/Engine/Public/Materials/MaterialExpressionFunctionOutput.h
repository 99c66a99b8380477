#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** An output of a material function. */
class UMaterialExpressionFunctionOutput : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionFunctionOutput, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionFunctionOutput();

	FExpressionInput A;
	FName OutputName;
	FString Description;
	int32 SortPriority = 0;
	/** Whether the function's editor last previewed this output. */
	uint32 bLastPreviewed : 1;
	/** Identifies the output to the calls of its function, whatever its name. */
	FGuid Id;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	/** The one input goes unnamed: the node shows the output's name in its title instead. */
	FName GetInputName(int32 InputIndex) const override { return NAME_None; }
};
