/*
 * Makes the abstract texture sample parameter concrete: the class flags leave out CLASS_Abstract,
 * so nodes of this type can be created, with their own caption.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"

/** A 2D texture parameter. */
class UMaterialExpressionTextureSampleParameter2D : public UMaterialExpressionTextureSampleParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSampleParameter2D, UMaterialExpressionTextureSampleParameter, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionTextureSampleParameter2D();

	ENGINE_API void GetCaption(TArray<FString>& OutCaptions) const override;
};
