#pragma once

#include "CoreMinimal.h"
#include "MaterialSceneTextureId.h"
#include "Materials/MaterialExpression.h"

/** Reads one of the renderer's scene textures; the node is captioned with the texture it reads ("SceneTexture:SceneDepth"). */
class UMaterialExpressionSceneTexture : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionSceneTexture, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionSceneTexture();

	/** Screen coordinates in 0..1; the pixel's own while open. */
	FExpressionInput Coordinates;
	TEnumAsByte<ESceneTextureId> SceneTextureId;
	/** Whether the texture is read with bilinear filtering rather than point sampled. */
	bool bFiltered = false;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
