#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The noise function of a vector noise. */
enum EVectorNoiseFunction : int
{
	VNF_CellnoiseALU,
	VNF_VectorALU,
	VNF_GradientALU,
	VNF_CurlALU,
	VNF_VoronoiALU,
	VNF_MAX
};

template <>
ENGINE_API UEnum* StaticEnum<EVectorNoiseFunction>();

/**
 * A noise of three (or four) channels at a position; the node is captioned with its function, and its input is named
 * after the origin of the position it reads ("World Position").
 */
class UMaterialExpressionVectorNoise : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionVectorNoise, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionVectorNoise();

	FExpressionInput Position;
	EPositionOrigin WorldPositionOriginType = EPositionOrigin::Absolute;
	TEnumAsByte<EVectorNoiseFunction> NoiseFunction;
	/** Lower is faster; only Voronoi uses it. */
	int32 Quality;
	uint32 bTiling : 1;
	/** The size of a tile while tiling. */
	uint32 TileSize;

	FName GetInputName(int32 InputIndex) const override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
};
