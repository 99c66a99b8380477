#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Materials/MaterialExpression.h"

class UTexture;

/** What texture samples and texture objects share: the texture and how its texels are read. */
class UMaterialExpressionTextureBase : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureBase, UMaterialExpression, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionTextureBase();

	TObjectPtr<UTexture> Texture;
	TEnumAsByte<EMaterialSamplerType> SamplerType;
	/** Whether mesh painting paints this texture when the material has several. */
	uint8 IsDefaultMeshpaintTexture : 1;
};
