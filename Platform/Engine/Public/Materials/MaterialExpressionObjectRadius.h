/*
 * Adds only a constructor and a caption to its base, whose ExternalCodeIdentifiers name the shader
 * code that yields the radius.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The radius of the object's bounding sphere. */
class UMaterialExpressionObjectRadius : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionObjectRadius, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionObjectRadius();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
