#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The texture coordinates of a channel, tiled. */
class UMaterialExpressionTextureCoordinate : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureCoordinate, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionTextureCoordinate();

	int32 CoordinateIndex = 0;
	float UTiling = 1.0f;
	float VTiling = 1.0f;
	/** Mirror the coordinates' U or V back into the first tile. */
	uint32 UnMirrorU : 1;
	uint32 UnMirrorV : 1;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
