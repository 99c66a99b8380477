#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** The direction to the light a light function or deferred pass draws. */
class UMaterialExpressionLightVector : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionLightVector, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionLightVector();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
