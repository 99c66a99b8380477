#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The space a position is transformed from or to. */
enum EMaterialPositionTransformSource : int
{
	TRANSFORMPOSSOURCE_Local,
	TRANSFORMPOSSOURCE_World,
	TRANSFORMPOSSOURCE_PeriodicWorld,
	TRANSFORMPOSSOURCE_TranslatedWorld,
	TRANSFORMPOSSOURCE_FirstPersonTranslatedWorld,
	TRANSFORMPOSSOURCE_View,
	TRANSFORMPOSSOURCE_Camera,
	TRANSFORMPOSSOURCE_Particle,
	TRANSFORMPOSSOURCE_Instance,
	TRANSFORMPOSSOURCE_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EMaterialPositionTransformSource>();

/**
 * Transforms a position from one space to another; the node is captioned with both spaces. Its tile size input is
 * there only while either space is periodic world space, its interpolation input only while either is first person space.
 */
class UMaterialExpressionTransformPosition : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTransformPosition, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionTransformPosition();

	FExpressionInput Input;
	TEnumAsByte<EMaterialPositionTransformSource> TransformSourceType = TRANSFORMPOSSOURCE_Local;
	TEnumAsByte<EMaterialPositionTransformSource> TransformType = TRANSFORMPOSSOURCE_Local;
	FExpressionInput PeriodicWorldTileSize;
	FExpressionInput FirstPersonInterpolationAlpha;
	float ConstPeriodicWorldTileSize = 32.0f;
	float ConstFirstPersonInterpolationAlpha = 1.0f;

private:
	bool bUsesPeriodicWorldPosition = false;
	bool bUsesFirstPersonInterpolationAlpha = false;

public:
	void GetCaption(TArray<FString>& OutCaptions) const override;
	FExpressionInput* GetInput(int32 InputIndex) override;
	FName GetInputName(int32 InputIndex) const override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
};
