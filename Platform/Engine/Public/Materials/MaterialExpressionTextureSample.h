#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.h"
#include "Materials/MaterialExpressionTextureBase.h"

/** Which channel a texture sample gathers from its four neighbouring texels, if any. */
enum ETextureGatherMode : int
{
	TGM_None,
	TGM_Red,
	TGM_Green,
	TGM_Blue,
	TGM_Alpha,
	TGM_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<ETextureGatherMode>();

/**
 * Samples a texture at coordinates (the ConstCoordinate texture coordinates when unconnected). Its inputs depend
 * on its settings: the texture object input only where the class shows it, the mip value input only for a mip
 * level or bias, the two derivative inputs only for explicit derivatives.
 */
class UMaterialExpressionTextureSample : public UMaterialExpressionTextureBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSample, UMaterialExpressionTextureBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionTextureSample();

	FExpressionInput Coordinates;
	/** A texture object that stands in for Texture; material functions pass textures this way. */
	FExpressionInput TextureObject;
	/** A mip level or a bias of the computed one, by MipValueMode. */
	FExpressionInput MipValue;
	FExpressionInput CoordinatesDX;
	FExpressionInput CoordinatesDY;
	FExpressionInput AutomaticViewMipBiasValue;
	TEnumAsByte<ETextureMipValueMode> MipValueMode;
	TEnumAsByte<ESamplerSourceMode> SamplerSource;
	TEnumAsByte<ETextureGatherMode> GatherMode;
	uint8 AutomaticViewMipBias : 1;
	FParameterChannelNames ChannelNames;

protected:
	/** Whether the node has the texture object input; parameters hide it. */
	uint8 bShowTextureInputPin : 1;

public:
	/** The texture coordinate index an unconnected Coordinates input reads. */
	uint8 ConstCoordinate;
	int32 ConstMipValue;

	ENGINE_API FExpressionInput* GetInput(int32 InputIndex) override;
	ENGINE_API FName GetInputName(int32 InputIndex) const override;
	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;
};
