#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A value a material instance can override, by parameter name. */
class UMaterialExpressionParameter : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParameter, UMaterialExpression, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionParameter();

	FName ParameterName;
	FGuid ExpressionGUID;
	FName Group;
	int32 SortPriority = 32;

	virtual bool HasAParameterName() const override { return true; }
	virtual FName GetParameterName() const override { return ParameterName; }
	virtual void SetParameterName(const FName& Name) override { ParameterName = Name; }
	virtual void ValidateParameterName(const bool bAllowDuplicateName) override;

	/** The name a new parameter starts with ("Param"). */
	static FName ParameterDefaultName;
};
