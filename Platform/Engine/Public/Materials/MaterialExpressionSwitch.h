#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"

/** One of a switch's numbered inputs, under the name its pin shows. */
struct FSwitchCustomInput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName InputName;
	FExpressionInput Input;
};

/**
 * Passes on the input the switch value picks (truncated, from 0), or Default past the last one. Its inputs are
 * SwitchValue, Default, then one per entry of Inputs.
 */
class UMaterialExpressionSwitch : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSwitch, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionSwitch();

	FString Description = TEXT("Switch");
	FExpressionInput SwitchValue;
	float ConstSwitchValue = 0.0f;
	FExpressionInput Default;
	float ConstDefault = 0.0f;
	TArray<FSwitchCustomInput> Inputs;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FExpressionInput* GetInput(int32 InputIndex) override;
	FName GetInputName(int32 InputIndex) const override;
};
