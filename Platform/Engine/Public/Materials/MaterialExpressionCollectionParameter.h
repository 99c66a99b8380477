#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Misc/Guid.h"

class UMaterialParameterCollection;

/**
 * Reads one parameter of a material parameter collection. The parameter is kept by its id, so that a rename in the
 * collection carries over: a loaded expression takes its parameter's current name.
 */
class UMaterialExpressionCollectionParameter : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionCollectionParameter, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionCollectionParameter();

	TObjectPtr<UMaterialParameterCollection> Collection;
	FName ParameterName;
	FGuid ParameterId;

	void PostLoad() override;
	void GetCaption(TArray<FString>& OutCaptions) const override;
	bool HasAParameterName() const override { return true; }
	FName GetParameterName() const override { return ParameterName; }
	void SetParameterName(const FName& Name) override { ParameterName = Name; }
	/** The name is the collection's: it is never changed to be unique in the material. */
	void ValidateParameterName(const bool bAllowDuplicateName) override {}
};
