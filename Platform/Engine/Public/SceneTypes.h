/*
 * Numbers the material quality levels and the inputs of a material's final node, and declares the
 * reflection lookup for the inputs' enum.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

namespace EMaterialQualityLevel
{
	/** Num asks for the active quality level. */
	enum Type : uint8
	{
		/* The numbers do not rise with quality: High is 1 and Medium 2, so comparing two levels
		   with < does not rank them. */
		Low,
		High,
		Medium,
		Epic,
		Num
	};
}

/** The inputs of a material's final node. */
enum EMaterialProperty : int
{
	MP_EmissiveColor = 0,
	MP_Opacity,
	MP_OpacityMask,
	MP_DiffuseColor,
	MP_SpecularColor,
	MP_BaseColor,
	MP_Metallic,
	MP_Specular,
	MP_Roughness,
	MP_Anisotropy,
	MP_Normal,
	MP_Tangent,
	MP_WorldPositionOffset,
	MP_WorldDisplacement_DEPRECATED,
	MP_TessellationMultiplier_DEPRECATED,
	MP_SubsurfaceColor,
	MP_CustomData0,
	MP_CustomData1,
	MP_AmbientOcclusion,
	MP_Refraction,
	MP_CustomizedUVs0,
	MP_CustomizedUVs1,
	MP_CustomizedUVs2,
	MP_CustomizedUVs3,
	MP_CustomizedUVs4,
	MP_CustomizedUVs5,
	MP_CustomizedUVs6,
	MP_CustomizedUVs7,
	MP_PixelDepthOffset,
	MP_ShadingModel,
	MP_FrontMaterial,
	MP_SurfaceThickness,
	MP_Displacement,
	MP_MaterialAttributes,
	MP_CustomOutput,
	MP_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EMaterialProperty>();
