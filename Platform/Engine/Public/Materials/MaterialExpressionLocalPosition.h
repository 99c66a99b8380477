#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** Whether a position includes the offsets material shaders apply (displacement, world position offset). */
enum class EPositionIncludedOffsets
{
	IncludeOffsets,
	ExcludeOffsets
};

template <>
ENGINE_API UEnum* StaticEnum<EPositionIncludedOffsets>();

/** The reference point of a local position. */
enum class ELocalPositionOrigin
{
	Instance,
	InstancePreSkinning,
	Primitive
};

template <>
ENGINE_API UEnum* StaticEnum<ELocalPositionOrigin>();

/** The local position of the mesh; the node is captioned with its origin and offsets ("Component Local Position"). */
class UMaterialExpressionLocalPosition : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionLocalPosition, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionLocalPosition();

	EPositionIncludedOffsets IncludedOffsets = EPositionIncludedOffsets::IncludeOffsets;
	ELocalPositionOrigin LocalOrigin = ELocalPositionOrigin::Instance;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
