#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A value a material instance can override, by parameter name. */
class ENGINE_API UMaterialExpressionParameter : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionParameter, UMaterialExpression, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpressionParameter();

	FName ParameterName;
	FGuid ExpressionGUID;
	FName Group;
	int32 SortPriority = 32;
};
