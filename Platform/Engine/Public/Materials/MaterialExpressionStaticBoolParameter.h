#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionParameter.h"

/** A bool parameter fixed when the shader is compiled. */
class ENGINE_API UMaterialExpressionStaticBoolParameter : public UMaterialExpressionParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionStaticBoolParameter, UMaterialExpressionParameter, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionStaticBoolParameter();

	bool DefaultValue = false;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
