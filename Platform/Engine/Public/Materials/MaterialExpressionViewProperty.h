#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A property of the view a material can read. */
enum EMaterialExposedViewProperty : int
{
	MEVP_BufferSize,
	MEVP_FieldOfView,
	MEVP_TanHalfFieldOfView,
	MEVP_ViewSize,
	MEVP_WorldSpaceViewPosition,
	MEVP_WorldSpaceCameraPosition,
	MEVP_ViewportOffset,
	MEVP_TemporalSampleCount,
	MEVP_TemporalSampleIndex,
	MEVP_TemporalSampleOffset,
	MEVP_RuntimeVirtualTextureOutputLevel,
	MEVP_RuntimeVirtualTextureOutputDerivative,
	MEVP_PreExposure,
	MEVP_RuntimeVirtualTextureMaxLevel,
	MEVP_ResolutionFraction,
	MEVP_PostVolumeUserFlags,
	MEVP_FirstPersonFieldOfView,
	MEVP_FirstPersonTanHalfFieldOfView,
	MEVP_FirstPersonScale,
	MEVP_NearPlane,
	MEVP_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EMaterialExposedViewProperty>();

/** One property of the view and its inverse; the node is captioned with the property's name ("Field Of View"). */
class UMaterialExpressionViewProperty : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionViewProperty, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionViewProperty();

	TEnumAsByte<EMaterialExposedViewProperty> Property = MEVP_FieldOfView;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
