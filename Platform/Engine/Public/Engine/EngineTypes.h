#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/**
 * What a body takes part in: traces and overlaps (query), the physics simulation, both or neither. A probe reports
 * contacts without blocking anything.
 */
namespace ECollisionEnabled
{
	enum Type : int
	{
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics,
		ProbeOnly,
		QueryAndProbe,
	};
}

/** The object types and trace channels of the collision system; a project names its custom ones in its settings. */
enum ECollisionChannel : int
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};

/** How a body answers another body or a trace of one channel. */
enum ECollisionResponse : int
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};

/** Where a texture sample takes its sampler from: the texture's own, or one of the shared ones that use no slot. */
enum ESamplerSourceMode : int
{
	SSM_FromTextureAsset,
	SSM_Wrap_WorldGroupSettings,
	SSM_Clamp_WorldGroupSettings,
	SSM_TerrainWeightmapGroupSettings,
};

/** How a texture sample picks its mip level; each mode but the first gives the node inputs of its own. */
enum ETextureMipValueMode : int
{
	TMVM_None,
	TMVM_MipLevel,
	TMVM_MipBias,
	TMVM_Derivative,
	TMVM_MAX,
};

/** How a material reads a texture's texels. */
enum EMaterialSamplerType : int
{
	SAMPLERTYPE_Color,
	SAMPLERTYPE_Grayscale,
	SAMPLERTYPE_Alpha,
	SAMPLERTYPE_Normal,
	SAMPLERTYPE_Masks,
	SAMPLERTYPE_DistanceFieldFont,
	SAMPLERTYPE_LinearColor,
	SAMPLERTYPE_LinearGrayscale,
	SAMPLERTYPE_Data,
	SAMPLERTYPE_External,
	SAMPLERTYPE_VirtualColor,
	SAMPLERTYPE_VirtualGrayscale,
	SAMPLERTYPE_VirtualAlpha,
	SAMPLERTYPE_VirtualNormal,
	SAMPLERTYPE_VirtualMasks,
	SAMPLERTYPE_VirtualLinearColor,
	SAMPLERTYPE_VirtualLinearGrayscale,
	SAMPLERTYPE_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<ECollisionEnabled::Type>();
template <>
ENGINE_API UEnum* StaticEnum<ECollisionChannel>();
template <>
ENGINE_API UEnum* StaticEnum<ECollisionResponse>();

/** The response of a body to each of the 32 channels, one named member per channel. */
struct FCollisionResponseContainer
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TEnumAsByte<ECollisionResponse> WorldStatic;
	TEnumAsByte<ECollisionResponse> WorldDynamic;
	TEnumAsByte<ECollisionResponse> Pawn;
	TEnumAsByte<ECollisionResponse> Visibility;
	TEnumAsByte<ECollisionResponse> Camera;
	TEnumAsByte<ECollisionResponse> PhysicsBody;
	TEnumAsByte<ECollisionResponse> Vehicle;
	TEnumAsByte<ECollisionResponse> Destructible;
	TEnumAsByte<ECollisionResponse> EngineTraceChannel1;
	TEnumAsByte<ECollisionResponse> EngineTraceChannel2;
	TEnumAsByte<ECollisionResponse> EngineTraceChannel3;
	TEnumAsByte<ECollisionResponse> EngineTraceChannel4;
	TEnumAsByte<ECollisionResponse> EngineTraceChannel5;
	TEnumAsByte<ECollisionResponse> EngineTraceChannel6;
	TEnumAsByte<ECollisionResponse> GameTraceChannel1;
	TEnumAsByte<ECollisionResponse> GameTraceChannel2;
	TEnumAsByte<ECollisionResponse> GameTraceChannel3;
	TEnumAsByte<ECollisionResponse> GameTraceChannel4;
	TEnumAsByte<ECollisionResponse> GameTraceChannel5;
	TEnumAsByte<ECollisionResponse> GameTraceChannel6;
	TEnumAsByte<ECollisionResponse> GameTraceChannel7;
	TEnumAsByte<ECollisionResponse> GameTraceChannel8;
	TEnumAsByte<ECollisionResponse> GameTraceChannel9;
	TEnumAsByte<ECollisionResponse> GameTraceChannel10;
	TEnumAsByte<ECollisionResponse> GameTraceChannel11;
	TEnumAsByte<ECollisionResponse> GameTraceChannel12;
	TEnumAsByte<ECollisionResponse> GameTraceChannel13;
	TEnumAsByte<ECollisionResponse> GameTraceChannel14;
	TEnumAsByte<ECollisionResponse> GameTraceChannel15;
	TEnumAsByte<ECollisionResponse> GameTraceChannel16;
	TEnumAsByte<ECollisionResponse> GameTraceChannel17;
	TEnumAsByte<ECollisionResponse> GameTraceChannel18;

	/** Every channel blocks. */
	ENGINE_API FCollisionResponseContainer();
	ENGINE_API explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse);

	/** Sets one channel; returns whether its response changed. Channels past the 32 are ignored. */
	ENGINE_API bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	ENGINE_API void SetAllChannels(ECollisionResponse NewResponse);
	ENGINE_API ECollisionResponse GetResponse(ECollisionChannel Channel) const;

	ENGINE_API bool operator==(const FCollisionResponseContainer& Other) const;

	/** The number of channels a container holds. */
	static constexpr int32 NumChannels = 32;
};

/** One channel's response by the channel's name, as the collision profiles and the saved custom responses list them. */
struct FResponseChannel
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName Channel;
	TEnumAsByte<ECollisionResponse> Response = ECR_Block;

	FResponseChannel() = default;
	FResponseChannel(FName InChannel, ECollisionResponse InResponse) : Channel(InChannel), Response(InResponse) {}
};

template <>
ENGINE_API UEnum* StaticEnum<ESamplerSourceMode>();
template <>
ENGINE_API UEnum* StaticEnum<ETextureMipValueMode>();
template <>
ENGINE_API UEnum* StaticEnum<EMaterialSamplerType>();

enum EBlendMode : int
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
	BLEND_AlphaComposite,
	BLEND_AlphaHoldout,
	BLEND_TranslucentColoredTransmittance,
	BLEND_MAX,
};

/** How the material's Refraction input is read and the offset into scene colour is computed. */
enum ERefractionMode : int
{
	RM_IndexOfRefraction,
	RM_PixelNormalOffset,
	RM_2DOffset,
	RM_None,
};

enum EMaterialShadingModel : int
{
	MSM_Unlit,
	MSM_DefaultLit,
	MSM_Subsurface,
	MSM_PreintegratedSkin,
	MSM_ClearCoat,
	MSM_SubsurfaceProfile,
	MSM_TwoSidedFoliage,
	MSM_Hair,
	MSM_Cloth,
	MSM_Eye,
	MSM_SingleLayerWater,
	MSM_ThinTranslucent,
	MSM_Strata,
	MSM_NUM,
	MSM_FromMaterialExpression,
	MSM_MAX,
};

/** A set of shading models, one bit per EMaterialShadingModel value. */
struct FMaterialShadingModelField
{
	FMaterialShadingModelField() = default;
	FMaterialShadingModelField(EMaterialShadingModel InShadingModel) { AddShadingModel(InShadingModel); }

	void AddShadingModel(EMaterialShadingModel InShadingModel) { ShadingModelField |= uint16(1u << uint32(InShadingModel)); }
	void RemoveShadingModel(EMaterialShadingModel InShadingModel) { ShadingModelField &= uint16(~(1u << uint32(InShadingModel))); }
	bool HasShadingModel(EMaterialShadingModel InShadingModel) const { return (ShadingModelField & (1u << uint32(InShadingModel))) != 0; }
	bool IsValid() const { return ShadingModelField > 0 && ShadingModelField < (1u << uint32(MSM_NUM)); }
	uint16 GetShadingModelField() const { return ShadingModelField; }
	int32 CountShadingModels() const
	{
		int32 Count = 0;
		for (uint16 Bits = ShadingModelField; Bits; Bits &= uint16(Bits - 1))
		{
			++Count;
		}
		return Count;
	}
	/** The lowest shading model of the set. */
	EMaterialShadingModel GetFirstShadingModel() const
	{
		for (int32 Bit = 0; Bit < MSM_NUM; ++Bit)
		{
			if (ShadingModelField & (1u << Bit))
			{
				return EMaterialShadingModel(Bit);
			}
		}
		return MSM_Unlit;
	}

private:
	uint16 ShadingModelField = 0;
};

template <>
ENGINE_API UEnum* StaticEnum<EBlendMode>();
template <>
ENGINE_API UEnum* StaticEnum<ERefractionMode>();
template <>
ENGINE_API UEnum* StaticEnum<EMaterialShadingModel>();
