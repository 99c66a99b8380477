#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The noise function of a noise expression. */
enum ENoiseFunction : int
{
	NOISEFUNCTION_SimplexTex,
	NOISEFUNCTION_GradientTex,
	NOISEFUNCTION_GradientTex3D,
	NOISEFUNCTION_GradientALU,
	NOISEFUNCTION_ValueALU,
	NOISEFUNCTION_VoronoiALU,
	NOISEFUNCTION_MAX
};

template <>
ENGINE_API UEnum* StaticEnum<ENoiseFunction>();

/**
 * A scalar noise at a position, summed over levels of frequency; the node is captioned with its function, and its
 * position input is named after the origin of the position it reads ("World Position").
 */
class UMaterialExpressionNoise : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionNoise, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionNoise();

	FExpressionInput Position;
	EPositionOrigin WorldPositionOriginType = EPositionOrigin::Absolute;
	/** Clamps the levels per pixel, from the position's rate of change. */
	FExpressionInput FilterWidth;
	float Scale;
	/** Lower is faster and coarser. */
	int32 Quality;
	TEnumAsByte<ENoiseFunction> NoiseFunction;
	/** Whether the levels are combined as turbulence. */
	uint32 bTurbulence : 1;
	int32 Levels;
	float OutputMin;
	float OutputMax;
	float LevelScale;
	uint32 bTiling : 1;
	/** The size of a tile while tiling. */
	uint32 RepeatSize;

	FName GetInputName(int32 InputIndex) const override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
};
