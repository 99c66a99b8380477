#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"

/** Splits a material attributes value into one output per attribute, in the order of the material's inputs. */
class UMaterialExpressionBreakMaterialAttributes : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionBreakMaterialAttributes, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionBreakMaterialAttributes();

	FMaterialAttributesInput MaterialAttributes;

	FExpressionInput* GetInput(int32 InputIndex) override { return InputIndex == 0 ? &MaterialAttributes : nullptr; }
	void GetCaption(TArray<FString>& OutCaptions) const override;
	/** "Attr". */
	FName GetInputName(int32 InputIndex) const override;
	bool IsInputConnectionRequired(int32 InputIndex) const override { return true; }
};
