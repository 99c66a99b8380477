/*
 * A node valued by the shader code its inherited identifiers name; being read before skinning, the
 * normal does not follow the animated pose.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** A vertex's local normal before skinning. */
class UMaterialExpressionPreSkinnedNormal : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionPreSkinnedNormal, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionPreSkinnedNormal();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
