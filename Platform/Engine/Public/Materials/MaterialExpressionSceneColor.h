#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** How a scene color or scene depth expression reads its input: as screen coordinates, or as an offset of the pixel's own. */
namespace EMaterialSceneAttributeInputMode
{
	enum Type : int
	{
		Coordinates,
		OffsetFraction
	};
}

template <>
ENGINE_API UEnum* StaticEnum<EMaterialSceneAttributeInputMode::Type>();

/**
 * The colour of the scene behind a translucent surface. Its input is named after its input mode ("Coordinates", which
 * the node shortens to "UVs", or "OffsetFraction").
 */
class UMaterialExpressionSceneColor : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSceneColor, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionSceneColor();

	TEnumAsByte<EMaterialSceneAttributeInputMode::Type> InputMode;
	FExpressionInput Input;
	/** The input of texts written before the input mode existed; never a pin. */
	FExpressionInput OffsetFraction_DEPRECATED;
	FVector2D ConstInput = FVector2D(0.f, 0.f);

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FName GetInputName(int32 InputIndex) const override;
};
