#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

class UTexture;

/** Samples a texture at coordinates (the first texture coordinates when unconnected). */
class UMaterialExpressionTextureSample : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSample, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionTextureSample();

	FExpressionInput Coordinates;
	TObjectPtr<UTexture> Texture;

	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;
};
