#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"

/** A vertex's local position before skinning; Local Position took its place. */
class UMaterialExpressionPreSkinnedPosition : public UMaterialExpressionExternalCodeBase
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionPreSkinnedPosition, UMaterialExpressionExternalCodeBase, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionPreSkinnedPosition();

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
