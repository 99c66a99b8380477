#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSample.h"

/** Samples a particle's frame of a sub-image (flipbook) texture, blending into the next frame unless told not to. */
class UMaterialExpressionParticleSubUV : public UMaterialExpressionTextureSample
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParticleSubUV, UMaterialExpressionTextureSample, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionParticleSubUV();

	uint32 bBlend : 1;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
