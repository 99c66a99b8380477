#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"

/** Passes A ("True") or B ("False") on, by a static bool: the Value input, or DefaultValue while Value is open. */
class UMaterialExpressionStaticSwitch : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionStaticSwitch, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionStaticSwitch();

	uint32 DefaultValue : 1;
	FExpressionInput A;
	FExpressionInput B;
	FExpressionInput Value;

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
};
