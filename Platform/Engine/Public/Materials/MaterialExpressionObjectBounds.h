/*
 * A node with no fields or links of its own: its value is the shader code named in the
 * ExternalCodeIdentifiers it inherits.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The world-space size of the object's bounds. */
class UMaterialExpressionObjectBounds : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionObjectBounds, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionObjectBounds();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
