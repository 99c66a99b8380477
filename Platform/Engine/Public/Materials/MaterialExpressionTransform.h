#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The space a vector is transformed from. */
enum EMaterialVectorCoordTransformSource : int
{
	TRANSFORMSOURCE_Tangent,
	TRANSFORMSOURCE_Local,
	TRANSFORMSOURCE_World,
	TRANSFORMSOURCE_View,
	TRANSFORMSOURCE_Camera,
	TRANSFORMSOURCE_ParticleWorld,
	TRANSFORMSOURCE_Instance,
	TRANSFORMSOURCE_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EMaterialVectorCoordTransformSource>();

/** The space a vector is transformed to. */
enum EMaterialVectorCoordTransform : int
{
	TRANSFORM_Tangent,
	TRANSFORM_Local,
	TRANSFORM_World,
	TRANSFORM_View,
	TRANSFORM_Camera,
	TRANSFORM_ParticleWorld,
	TRANSFORM_Instance,
	TRANSFORM_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EMaterialVectorCoordTransform>();

/** Transforms a vector from one space to another; the node is captioned with both spaces ("Tangent Space to World Space"). */
class UMaterialExpressionTransform : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTransform, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionTransform();

	FExpressionInput Input;
	TEnumAsByte<EMaterialVectorCoordTransformSource> TransformSourceType = TRANSFORMSOURCE_Tangent;
	TEnumAsByte<EMaterialVectorCoordTransform> TransformType = TRANSFORM_World;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
