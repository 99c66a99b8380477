#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialExpressionSceneColor.h"

/** The depth of the opaque scene behind a surface; its input is named after its input mode, as the scene color's is. */
class UMaterialExpressionSceneDepth : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSceneDepth, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSceneDepth();

	TEnumAsByte<EMaterialSceneAttributeInputMode::Type> InputMode;
	FExpressionInput Input;
	/** The input of texts written before the input mode existed; never a pin. */
	FExpressionInput Coordinates_DEPRECATED;
	FVector2D ConstInput = FVector2D(0.f, 0.f);

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
};
