#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"

/** A texture object a material instance can override, by parameter name: it samples nothing, so it has no inputs. */
class UMaterialExpressionTextureObjectParameter : public UMaterialExpressionTextureSampleParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureObjectParameter, UMaterialExpressionTextureSampleParameter, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionTextureObjectParameter();

	void GetCaption(TArray<FString>& OutCaptions) const override;
	FExpressionInput* GetInput(int32 InputIndex) override { return nullptr; }
	FName GetInputName(int32 InputIndex) const override { return NAME_None; }
};
