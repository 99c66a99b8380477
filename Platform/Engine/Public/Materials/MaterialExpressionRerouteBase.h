#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** What reroutes share: a node that passes a value on unchanged, for tidier graphs. */
class UMaterialExpressionRerouteBase : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionRerouteBase, UMaterialExpression, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionRerouteBase() = default;
};
