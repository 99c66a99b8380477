#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"
#include "Misc/Guid.h"

/**
 * Writes chosen attributes into a material attributes value: its first input takes the value to start from, then one
 * input per attribute of AttributeSetTypes, in that order; its one output gives the value with those attributes set.
 */
class UMaterialExpressionSetMaterialAttributes : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSetMaterialAttributes, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionSetMaterialAttributes();

	/** The value to start from, then one input per attribute set. */
	TArray<FExpressionInput> Inputs;
	/** The ids of the attributes set, one per input after the first (see FMaterialAttributeDefinitionMap). */
	TArray<FGuid> AttributeSetTypes;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FExpressionInput* GetInput(int32 InputIndex) override;
	/** "MaterialAttributes", then the name the material shows for each attribute set. */
	FName GetInputName(int32 InputIndex) const override;
	bool IsInputConnectionRequired(int32 InputIndex) const override { return true; }
};
