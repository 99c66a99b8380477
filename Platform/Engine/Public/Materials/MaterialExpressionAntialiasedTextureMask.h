#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"

class UTexture;

/** The channel of a texture an antialiased mask reads. */
enum ETextureColorChannel : int
{
	TCC_Red,
	TCC_Green,
	TCC_Blue,
	TCC_Alpha,
	TCC_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<ETextureColorChannel>();

/** A texture parameter read as a mask with antialiased edges at a threshold; its one output is the mask. */
class UMaterialExpressionAntialiasedTextureMask : public UMaterialExpressionTextureSampleParameter2D
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionAntialiasedTextureMask, UMaterialExpressionTextureSampleParameter2D, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionAntialiasedTextureMask();

	float Threshold = 0.5f;
	TEnumAsByte<ETextureColorChannel> Channel = TCC_Alpha;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
