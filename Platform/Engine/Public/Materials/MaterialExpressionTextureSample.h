#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

class UTexture;

/** Samples a texture at coordinates (the first texture coordinates when unconnected). */
class ENGINE_API UMaterialExpressionTextureSample : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSample, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionTextureSample();

	FExpressionInput Coordinates;
	TObjectPtr<UTexture> Texture;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
